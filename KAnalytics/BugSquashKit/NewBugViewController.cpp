/*
 * Runs the report form as one card with two states laid over each other: annotating a picture, and
 * writing the message with its attachments. loadView builds the views and constraints, viewDidLoad
 * wires them and picks the first state by the report's kind, and viewDidAppear does the work that
 * waits for the screen. A bug report starts in the editor, and finishing there merges the drawing
 * into bugToUpload_ before the text state is shown. The other kinds start with the text, and
 * tapping a row zooms that record's picture into the same editor and back. Both states share one
 * picture view and one overlay, so the overlay is cleared whenever another picture is opened.
 * Button, observer and deferred callbacks hold the form weakly and do nothing, or treat it as
 * closed, once it is gone.
 */
#include "KAnalytics/BugSquashKit/NewBugViewController.h"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <string_view>

#include "KAnalytics/BugSquashKit/KAArrowCanvasView.h"
#include "KAnalytics/BugSquashKit/KADiagnosticInfoViewController.h"
#include "KAnalytics/BugSquashKit/KADragBlurView.h"
#include "KAnalytics/BugSquashKit/KADrawingView.h"
#include "KAnalytics/BugSquashKit/KAPlaceHolderTextView.h"
#include "KAnalytics/BugSquashKit/KAPresenter.h"
#include "KAnalytics/BugSquashKit/KASystemLogListViewController.h"
#include "KAnalytics/BugSquashKit/KBugSquashKit.h"
#include "KAnalytics/BugSquashKit/KBugSquashKitUIApplication.h"
#include "KAnalytics/BugSquashKit/Picker/KAImageListViewCell.h"
#include "KAnalytics/Theme/KAFeedbackTheme.h"
#include "KAnalytics/Theme/KATheme.h"
#include "KAnalytics/Theme/KAThemeAnswer.h"
#include "KAnalytics/Theme/KAThemeManager.h"
#include "KAnalytics/common/KAAlertFactory.h"
#include "KAnalytics/common/KABundle.h"
#include "KAnalytics/common/KACustomHandlerManager.h"
#include "KAnalytics/common/KASystemProperties.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TextMatching.h"
#include "platform/graphics/ImageContext.h"
#include "platform/graphics/ViewRendering.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/VisualEffectView.h"

namespace kanalytics {

using platform::ui::AffineTransform;
using platform::ui::BarButtonItem;
using platform::ui::Button;
using platform::ui::Label;
using platform::ui::LayoutAttribute;
using platform::ui::LayoutConstraint;
using platform::ui::Point;
using platform::ui::Rect;
using platform::ui::View;

namespace {

// One value for the whole process: viewDidLoad writes it, so the form loaded last decides it, and
// it stays 0 until a form has loaded. textViewDidChange uses half of it to place the caret.
double gViewableHeight = 0;

// Alpha of the tools not in use; highlightButtons puts the chosen one back to 1.
constexpr double kDimmedToolAlpha = 0.6;
// Serves as the width of a tool, the height of the bar and the step between tools, so changing it
// moves all three together.
constexpr double kToolButtonSide = 44;
constexpr double kSwitchedOffAlpha = 0.5;
constexpr double kHintCornerRadius = 5;
constexpr double kTextSize = 16;
constexpr double kTextInsetVertical = 8;
constexpr double kTextInsetHorizontal = 5;
// The bug report's card springs in from a larger size.
constexpr double kSpringStartScale = 1.4;
constexpr double kSpringDuration = 0.6;
constexpr double kSpringDamping = 0.5;
constexpr double kSpringVelocity = 0.4;
// Counted from the first appearance of a bug report; after it the hint fades and is taken out of
// the card.
constexpr std::chrono::milliseconds kHintDelay{1000};
// The attachment button of the bar with its count badge.
constexpr double kAttachButtonSide = 45;
constexpr const char* kIconFontName = "Screenshot-app";
constexpr double kAttachIconSize = 25;
// With the badge's side of 18, an x of 27 ends it at 45, flush with the right edge of the
// attachment button. Change these three values together.
constexpr Point kBadgeOrigin{27, 4};
constexpr double kBadgeSide = 18;
constexpr double kBadgeBorderWidth = 2;
constexpr double kBadgeFontSize = 11;
constexpr double kAddAttachmentWidth = 120;
// The lines of the text state and of the keyboard bar: a margin at each end, a gap between parts.
constexpr double kLineMargin = 16;
constexpr double kLineSpacing = 8;
constexpr double kViewButtonWidth = 60;
// Used both for the switch's own frame and for working out how much of the line is left for the
// parts before it.
constexpr platform::ui::Size kSwitchSize{51, 31};
// The file system's own folder records, which are no logs.
constexpr std::string_view kFinderFileName = ".DS_Store";
// The kit's address while no user is known.
constexpr const char* kNoUserAddress = "default";

std::string capitalized(const std::string& text) { return platform::TextMatching::capitalized(text); }

// Gives the length of the keyboard's own animation so that the form can move in step with it.
// Missing user info, a missing entry or one that is not a number gives 0.
double keyboardDuration(const platform::Notification& notification) {
  if (!notification.userInfo || !notification.userInfo->is_object()) return 0;
  const auto duration = notification.userInfo->find(platform::ui::Keyboard::kAnimationDurationUserInfoKey);
  return duration != notification.userInfo->end() && duration->is_number() ? duration->get<double>() : 0;
}

// A switch at the end of a line of that width and height, centred on it.
Rect trailingSwitchFrame(double width, double height) {
  return {width - kLineMargin - kSwitchSize.width, (height - kSwitchSize.height) / 2, kSwitchSize.width,
          kSwitchSize.height};
}

}  // namespace

double viewableHeight() { return gViewableHeight; }

NewBugViewController::~NewBugViewController() {
  // The handlers hold the form weakly, so the registrations do not keep it alive and this
  // destructor can run; it then ends each of them.
  for (auto& observation : observations_) observation.invalidate();
}

// Needs the form to be owned by a shared_ptr already, so it cannot be used from a constructor. The
// static cast holds because the object is this very class.
std::shared_ptr<NewBugViewController> NewBugViewController::self() {
  return std::static_pointer_cast<NewBugViewController>(shared_from_this());
}

// Builds the whole hierarchy in code. The order in which parts join the card is also their
// stacking order, later ones on top, and the constraints come last because they refer to views
// that must exist by then.
void NewBugViewController::loadView() {
  ViewController::loadView();
  const Rect bounds = view()->bounds();
  blurEffectView_ = std::make_shared<platform::ui::VisualEffectView>(std::nullopt, bounds);
  view()->addSubview(blurEffectView_);
  contentHolderView_ = std::make_shared<View>(bounds);
  view()->addSubview(contentHolderView_);
  const Rect area{0, kCardHeaderHeight, bounds.width(), bounds.height() - kCardHeaderHeight};
  screenShotHolder_ = std::make_shared<View>(area);
  imageCliperView_ = std::make_shared<View>(Rect{{0, 0}, area.size});
  // Keeps the picture and the annotations from showing outside the annotation area.
  imageCliperView_->setClipsToBounds(true);
  screenShotImageView_ = std::make_shared<platform::ui::ImageView>(Rect{{0, 0}, area.size});
  // The picture keeps its proportions and may leave empty bands beside or above it;
  // mergeDrawingToMainImage works out the same fit again to cut those bands off.
  screenShotImageView_->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  // Has the same frame as the picture view, so a point in the overlay is the same point over the
  // picture.
  drawingOverlayView_ = std::make_shared<KACanvasView>(Rect{{0, 0}, area.size});
  imageCliperView_->addSubview(screenShotImageView_);
  imageCliperView_->addSubview(drawingOverlayView_);
  screenShotHolder_->addSubview(imageCliperView_);
  contentHolderView_->addSubview(screenShotHolder_);
  buildTextState();
  attachmentTilesView_ = std::make_shared<View>(area);
  attachmentTilesView_->setHidden(true);
  contentHolderView_->addSubview(attachmentTilesView_);
  // The tool bar lies along the card's foot, over the annotation area: the header above the area is
  // the navigation bar's.
  buttonsHolder_ =
      std::make_shared<View>(Rect{0, bounds.height() - kToolButtonSide, bounds.width(), kToolButtonSide});
  // The order of these four calls decides the order on the bar, because makeToolButton places a
  // button by how many are there before it.
  arrowButton_ = makeToolButton("arrowButton", arrowIcon, &NewBugViewController::drawArrow);
  blurButton_ = makeToolButton("blurButton", blurIcon, &NewBugViewController::hidePortion);
  sketchButton_ = makeToolButton("sketchButton", sketchIcon, &NewBugViewController::drawSketch);
  // undoAction takes no sender and so does not fit the tool signature; the button is made without
  // a tool and gets its action just below.
  undoButton_ = makeToolButton("undoButton", undoIcon, nullptr);
  undoButton_->addAction(
      [weak = weak_from_this()](platform::ui::Control&) {
        if (auto self = std::static_pointer_cast<NewBugViewController>(weak.lock())) self->undoAction();
      },
      platform::ui::ControlEvent::touchUpInside);
  contentHolderView_->addSubview(buttonsHolder_);
  registerOutlet("drawingOverlayView", drawingOverlayView_);
  // The outlet name is the accessibility identifier given to makeToolButton, so changing an
  // identifier changes the outlet name with it.
  for (const auto& tool : {arrowButton_, blurButton_, sketchButton_, undoButton_})
    registerOutlet(tool->accessibilityIdentifier(), tool);
  helpOverlayLabel_ = std::make_shared<platform::ui::Label>();
  contentHolderView_->addSubview(helpOverlayLabel_);
  buildKeyboardBar();
  buildSelectionBar();
  const auto constant = [](const std::shared_ptr<View>& view, LayoutAttribute attribute, double value) {
    return view->anchor(attribute).constraintEqualToConstant(value);
  };
  // The normal and the full pair start from the same bounds and are left inactive here.
  // viewDidLoad and applyKind decide which of them take effect.
  normalWidth_ = constant(contentHolderView_, LayoutAttribute::width, bounds.width());
  normalHeight_ = constant(contentHolderView_, LayoutAttribute::height, bounds.height());
  fullWidth_ = constant(contentHolderView_, LayoutAttribute::width, bounds.width());
  fullHeight_ = constant(contentHolderView_, LayoutAttribute::height, bounds.height());
  contentHolderViewB_ = constant(contentHolderView_, LayoutAttribute::bottom, 0);
  topPadding_ = constant(contentHolderView_, LayoutAttribute::top, 0);
  textViewH_ = constant(feedbackTextView_, LayoutAttribute::height, kTextViewMinHeight);
  // Also serves as the stored height of the attachment list, which layoutAttachments reads back; 0
  // stands for an empty list.
  tableViewH_ = constant(attachmentsTable_, LayoutAttribute::height, 0);
  systemLogViewH_ = constant(systemLogsView_, LayoutAttribute::height, kAccessoryRowHeight);
  bottomBarBottom_ = constant(bottomToolBar_, LayoutAttribute::bottom, -kBottomBarHeight);
  LayoutConstraint::activate(
      {contentHolderViewB_, topPadding_, textViewH_, tableViewH_, systemLogViewH_, bottomBarBottom_});
  // Reads tableViewH_ and the text area's frame, so it has to come after both have been made.
  layoutAttachments();
}

// Makes a button that calls a member function without arguments. Locking the weak pointer also
// keeps the form alive until the action has returned, even if the action closes it.
std::shared_ptr<Button> NewBugViewController::textButton(void (NewBugViewController::*action)()) {
  auto button = std::make_shared<Button>();
  button->addAction(
      [weak = weak_from_this(), action](platform::ui::Control&) {
        if (auto self = std::static_pointer_cast<NewBugViewController>(weak.lock())) ((*self).*action)();
      },
      platform::ui::ControlEvent::touchUpInside);
  return button;
}

// The sender line, the message and the attachment list, in a scroll view under the bar.
void NewBugViewController::buildTextState() {
  const Rect bounds = view()->bounds();
  const Rect area{0, kCardHeaderHeight, bounds.width(), bounds.height() - kCardHeaderHeight};
  const double width = area.width();
  textFieldHolderView_ = std::make_shared<View>(area);
  emailHolderView_ = std::make_shared<View>(Rect{0, 0, width, kAttachmentHeadingHeight});
  // The address (or the anonymous label in its place), the drop-down that opens the sender menu,
  // and the switch at the line's end.
  const Rect switchFrame = trailingSwitchFrame(width, kAttachmentHeadingHeight);
  // The line is filled from its right end: the switch first, then the drop-down to its left, and
  // the address takes whatever remains.
  const Rect dropDownFrame{switchFrame.minX() - kLineSpacing - kAttachmentHeadingHeight, 0,
                           kAttachmentHeadingHeight, kAttachmentHeadingHeight};
  // On a view too narrow for all parts the width stops at 0 instead of turning negative.
  const Rect addressFrame{kLineMargin, 0, std::max(0.0, dropDownFrame.minX() - kLineMargin),
                          kAttachmentHeadingHeight};
  emailTextField_ = std::make_shared<platform::ui::TextField>(addressFrame);
  dropDownButton_ = textButton(&NewBugViewController::changeSender);
  dropDownButton_->setFrame(dropDownFrame);
  // Shares the address field's frame, since one of the two is hidden while the other shows.
  anonymousLabel_ = std::make_shared<platform::ui::Label>(addressFrame);
  anonymousLabel_->setHidden(true);
  enableEmailSwitch_ = std::make_shared<platform::ui::Switch>(switchFrame);
  enableEmailSwitch_->setAccessibilityIdentifier("enableEmailSwitch");
  for (const std::shared_ptr<View>& part : std::initializer_list<std::shared_ptr<View>>{
           emailTextField_, dropDownButton_, anonymousLabel_, enableEmailSwitch_}) {
    emailHolderView_->addSubview(part);
  }
  textFieldHolderView_->addSubview(emailHolderView_);
  scrollView_ = std::make_shared<platform::ui::ScrollView>(
      Rect{0, kAttachmentHeadingHeight, width, area.height() - kAttachmentHeadingHeight});
  feedbackTextView_ = std::make_shared<KAPlaceHolderTextView>(Rect{0, 0, width, kTextViewMinHeight});
  feedbackTextView_->setAccessibilityIdentifier("feedbackTextView");
  // The label, the table and the add button get no frame here; layoutAttachments places them once
  // the list's height constraint exists.
  attachmentsLabel_ = std::make_shared<platform::ui::Label>();
  attachmentsTable_ = std::make_shared<platform::ui::TableView>();
  addAttachmentButton_ = textButton(&NewBugViewController::addAttachment);
  addAttachmentButton_->setAccessibilityIdentifier("addAttachment");
  for (auto* separator : {&separator1_, &separator2_, &separator3_})
    *separator = std::make_shared<View>(Rect{0, 0, width, 1});
  for (const std::shared_ptr<View>& part :
       std::initializer_list<std::shared_ptr<View>>{feedbackTextView_, separator2_, attachmentsLabel_,
                                                    addAttachmentButton_, attachmentsTable_, separator3_}) {
    scrollView_->addSubview(part);
  }
  // The first separator belongs to the fixed holder and stays under the bar, while the other two
  // scroll with the content and are moved by layoutAttachments.
  textFieldHolderView_->addSubview(separator1_);
  textFieldHolderView_->addSubview(scrollView_);
  contentHolderView_->addSubview(textFieldHolderView_);
}

// Stacks the parts below the message by frame: the heading row, the list, then the closing
// separator. It reads the text area's bottom edge and tableViewH_, so it must run again after
// either of them changes, or the parts overlap or the scroll range is wrong.
void NewBugViewController::layoutAttachments() {
  const double width = scrollView_->frame().width();
  const double top = feedbackTextView_->frame().maxY();
  const double list = tableViewH_->constant();
  separator2_->setFrame({0, top, width, 1});
  attachmentsLabel_->setFrame({0, top, width, kAttachmentHeadingHeight});
  // Shares the heading's row, taking its last 120 points; on a width of 320 it starts at 200.
  addAttachmentButton_->setFrame(
      {width - kAddAttachmentWidth, top, kAddAttachmentWidth, kAttachmentHeadingHeight});
  attachmentsTable_->setFrame({0, top + kAttachmentHeadingHeight, width, list});
  separator3_->setFrame({0, top + kAttachmentHeadingHeight + list, width, 1});
  // The extra 1 is the height of the last separator. With the text ending at 200, a heading row of
  // 30 and a list of 120, the content would be 351 high.
  scrollView_->setContentSize({width, top + kAttachmentHeadingHeight + list + 1});
}

// The bar above the keyboard: a row for the logs and one for the diagnostic information.
void NewBugViewController::buildKeyboardBar() {
  const double width = view()->bounds().width();
  // Made high enough for both rows; sizeKeyboardBar later cuts the height down to the rows that
  // are in use.
  inputAccessoryView_ = std::make_shared<View>(Rect{0, 0, width, 2 * kAccessoryRowHeight});
  // Builds one row and hands its heading, button and switch back through the reference parameters,
  // so that both rows share one layout. The captured references are used only while this method
  // runs; the callbacks take their own copies.
  const auto row = [&](double y, std::shared_ptr<Label>& header, std::shared_ptr<Button>& viewButton,
                       std::shared_ptr<platform::ui::Switch>& toggle, void (NewBugViewController::*open)(),
                       void (NewBugViewController::*flip)(const platform::ui::Switch&)) {
    auto rowView = std::make_shared<View>(Rect{0, y, width, kAccessoryRowHeight});
    // The heading, then its View button and its switch at the row's end.
    const Rect switchFrame = trailingSwitchFrame(width, kAccessoryRowHeight);
    // Centres the button in the row's height and puts it one gap to the left of the switch.
    const Rect viewFrame{switchFrame.minX() - kLineSpacing - kViewButtonWidth,
                         (kAccessoryRowHeight - kAttachmentHeadingHeight) / 2, kViewButtonWidth,
                         kAttachmentHeadingHeight};
    header = std::make_shared<Label>(
        Rect{kLineMargin, 0, std::max(0.0, viewFrame.minX() - kLineSpacing - kLineMargin), kAccessoryRowHeight});
    viewButton = textButton(open);
    viewButton->setFrame(viewFrame);
    toggle = std::make_shared<platform::ui::Switch>(switchFrame);
    // Matches isLogEnabled_ and isDiagnoEnabled_, which viewDidLoad sets to true. It is set before
    // the action is added, so building the row does not run the handler.
    toggle->setOn(true);
    toggle->addAction(
        [weak = weak_from_this(), flip](platform::ui::Control& sender) {
          auto self = std::static_pointer_cast<NewBugViewController>(weak.lock());
          // The callback gets a plain Control; a sender that is no Switch gives null here and is
          // ignored.
          if (const auto* toggled = dynamic_cast<const platform::ui::Switch*>(&sender); self && toggled)
            ((*self).*flip)(*toggled);
        },
        platform::ui::ControlEvent::valueChanged);
    for (const std::shared_ptr<View>& part :
         std::initializer_list<std::shared_ptr<View>>{header, viewButton, toggle}) {
      rowView->addSubview(part);
    }
    inputAccessoryView_->addSubview(rowView);
    return rowView;
  };
  // logsSubLabel_ receives the row's View button, and diagnoSubLabel_ does the same in the row
  // below.
  systemLogsView_ =
      row(0, logsHeaderLabel_, logsSubLabel_, attachLogSwitch_,
          &NewBugViewController::openSystemLogsViewController, &NewBugViewController::attachLog);
  diagnoInfoView_ =
      row(kAccessoryRowHeight, diagnoHeaderLabel_, diagnoSubLabel_, attachDiagnoSwitch_,
          &NewBugViewController::openDiagnoInfoViewController, &NewBugViewController::attachDiagnoLog);
  attachLogSwitch_->setAccessibilityIdentifier("attachLogSwitch");
  attachDiagnoSwitch_->setAccessibilityIdentifier("attachDiagnoSwitch");
}

// The bar for removing marked attachments, out of view below the card, and so out of reach, until
// it is needed.
void NewBugViewController::buildSelectionBar() {
  const Rect bounds = view()->bounds();
  // Starts at the card's bottom edge, so the whole bar lies beyond the card's bounds.
  bottomToolBar_ =
      std::make_shared<platform::ui::Toolbar>(Rect{0, bounds.height(), bounds.width(), kBottomBarHeight});
  botCancelButton_ =
      barItem("kanalytics.feedback.common.button.title.cancel", &NewBugViewController::cancelImageSelection);
  botDeleteButton_ =
      barItem("kanalytics.feedback.navbar.button.title.delete", &NewBugViewController::deleteSelectedImages);
  bottomToolBar_->setItems({botCancelButton_, botDeleteButton_});
  bottomToolBar_->setHidden(true);
  contentHolderView_->addSubview(bottomToolBar_);
}

std::shared_ptr<Button> NewBugViewController::makeToolButton(
    const char* name, const char* glyph, void (NewBugViewController::*tool)(const Button*)) {
  // The tools stand side by side from the bar's left.
  const double place = static_cast<double>(buttonsHolder_->subviews().size());
  // With a side of 44 the first button starts at 0, the second at 44 and the fourth at 132. The
  // count is taken before the button is added, so the button does not count itself.
  auto button = std::make_shared<Button>(Rect{place * kToolButtonSide, 0, kToolButtonSide, kToolButtonSide});
  button->setTitle(std::string(glyph));
  // The glyph is no text a person can name it by.
  button->setAccessibilityIdentifier(name);
  // Without a tool the button stays silent, and the caller adds an action of its own.
  if (tool) {
    button->addAction(
        [weak = weak_from_this(), tool](platform::ui::Control& sender) {
          if (auto self = std::static_pointer_cast<NewBugViewController>(weak.lock())) {
            ((*self).*tool)(dynamic_cast<const Button*>(&sender));
          }
        },
        platform::ui::ControlEvent::touchUpInside);
  }
  buttonsHolder_->addSubview(button);
  return button;
}

// Wires the views made in loadView. Themes are fetched before applyKind because the bar items it
// builds take their text attributes from theme_, and the feedback theme is handed to the cells.
void NewBugViewController::viewDidLoad() {
  gViewableHeight = view()->bounds().height();
  // The list is wired before anything lays it out, as the layout resource would have it.
  attachmentsTable_->setDataSource(self());
  attachmentsTable_->setDelegate(self());
  attachmentsTable_->registerCell(KAImageListViewCell::kReuseIdentifier,
                                  [] { return KAImageListViewCell::make(); });
  attachmentsTable_->setRowHeight(kAttachmentRowHeight);
  attachmentsTable_->setEstimatedRowHeight(kAttachmentRowHeight);
  // Records the form was given before it loaded show in a list of their height.
  setListHeight(arrImage_->size());
  KACustomHandlerManager::feedbackScreenWillOpen(self());
  // Fetched after the opening handler has returned, so the managers are asked with whatever state
  // that handler leaves behind.
  theme_ = KAThemeManager::sharedThemeManager();
  feedbackTheme_ = KAThemeManager::sharedFeedbackThemeManager();
  auto& center = platform::NotificationCenter::defaultCenter();
  // Registers a member function for a notification and keeps the registration in observations_,
  // which the destructor goes through. A handler added without this helper would not be ended
  // there.
  const auto observe = [&](const char* name,
                           void (NewBugViewController::*handler)(const platform::Notification&)) {
    observations_.push_back(center.addObserver(
        name, nullptr, [weak = weak_from_this(), handler](const platform::Notification& note) {
          if (auto self = std::static_pointer_cast<NewBugViewController>(weak.lock()))
            ((*self).*handler)(note);
        }));
  };
  observe(platform::ui::Keyboard::kWillShowNotification, &NewBugViewController::keyboardWillBeShown);
  observe(platform::ui::Keyboard::kWillHideNotification, &NewBugViewController::keyboardWillHide);

  blurEffectView_->setAlpha(1);
  contentHolderView_->layer().cornerRadius = 0;
  contentHolderView_->setClipsToBounds(true);
  // Starts in the annotation state: the text holder is transparent over a visible picture. Kinds
  // with attachments leave this state again further down.
  isTextFieldShown_ = false;
  textFieldHolderView_->setAlpha(0);
  screenShotImageView_->setImage(bugScreenshot_);
  imageCliperView_->setFrame({imageCliperView_->frame().origin, contentHolderView_->frame().size});
  imageCliperView_->layoutIfNeeded();
  drawingOverlayView_->setDelegate(self());
  helpOverlayLabel_->setText(bugSquashText("kanalytics.bug.annotate.button.title"));
  helpOverlayLabel_->setTextColor(platform::ui::Color::white());
  helpOverlayLabel_->setBackgroundColor(platform::ui::Color::darkGray());
  helpOverlayLabel_->layer().cornerRadius = kHintCornerRadius;
  helpOverlayLabel_->setClipsToBounds(true);
  // Applies to every kind at first; applyKind takes it back for an attachment kind shown full
  // screen.
  normalHeight_->setActive(true);
  feedbackTextView_->setTextViewDelegate(self());
  feedbackTextView_->setFont(platform::ui::Font::systemFont(kTextSize, platform::ui::FontWeight::regular));
  feedbackTextView_->setTextContainerInset(
      {kTextInsetVertical, kTextInsetHorizontal, kTextInsetVertical, kTextInsetHorizontal});
  applyKind();
  emailTextField_->setPlaceholder(bugSquashText("kanalytics.feedback.email.title"));
  // These kinds have no picture to annotate at the start, so they go straight to the text state.
  if (isAttachmentKind()) {
    dissolveToState(true, kDissolveDuration);
    feedbackTextView_->becomeFirstResponder();
  }
  applySender();
  // The starting values agree with the two switches, which buildKeyboardBar turned on.
  isLogEnabled_ = true;
  isDiagnoEnabled_ = true;
  // There is no shared application inside an extension; the top padding then keeps the 0 given in
  // loadView.
  if (auto* application = KBugSquashKitUIApplication::sharedApplication()) {
    topPadding_->setConstant(application->device().statusBarHeight);
  }
  // A downward swipe on the message puts the keyboard away through downSwipe.
  auto swipe = std::make_shared<platform::ui::SwipeGestureRecognizer>();
  swipe->setDirection(platform::ui::SwipeGestureRecognizer::Direction::down);
  swipe->addTarget([weak = weak_from_this()](platform::ui::GestureRecognizer&) {
    if (auto self = std::static_pointer_cast<NewBugViewController>(weak.lock())) self->downSwipe();
  });
  swipe->setDelegate(self());
  feedbackTextView_->addGestureRecognizer(swipe);
  feedbackTextView_->setUserInteractionEnabled(true);
  anonymousLabel_->setText(bugSquashText("kanalytics.feedback.label.title.anonymous"));
  logsHeaderLabel_->setText(bugSquashText("kanalytics.feedback.accessory.title.systemlogs"));
  diagnoHeaderLabel_->setText(bugSquashText("kanalytics.feedback.accessory.title.diagnosticinfo"));
  for (const auto& viewButton : {logsSubLabel_, diagnoSubLabel_}) {
    viewButton->setTitle(bugSquashText("kanalytics.feedback.accessory.button.title.view"));
  }
  observe(kDeleteAttachmentNotification, &NewBugViewController::receivedNotification);
}

// Title, hint and first state by the report's kind.
void NewBugViewController::applyKind() {
  // Adding photos belongs to the kinds that keep a list in arrImage_; a bug report carries its one
  // annotated picture in bugToUpload_.
  addAttachmentButton_->setHidden(!isAttachmentKind());
  addAttachmentButton_->setTitle(bugSquashText("kanalytics.feedback.common.alert.title.add.photos"));
  if (!isAttachmentKind()) {
    navigationItem().setTitle(kindTitle());
    feedbackTextView_->setPlaceholder(bugSquashText("kanalytics.bug.textview.placeholder"));
    helpOverlayLabel_->setHidden(false);
    undoButton_->setHidden(false);
    setEditorNavbar();
    return;
  }
  helpOverlayLabel_->setHidden(true);
  // Leaves exactly one pair of size constraints active. For full screen the normal pair goes off
  // before the full pair comes on, so the two do not compete for the card's size.
  normalWidth_->setActive(!showsFullScreen_);
  normalHeight_->setActive(!showsFullScreen_);
  fullWidth_->setActive(showsFullScreen_);
  fullHeight_->setActive(showsFullScreen_);
  view()->layoutIfNeeded();
  // Every attachment kind other than feedback gets the help wording, in line with the default case
  // of kindTitle.
  feedbackTextView_->setPlaceholder(bugSquashText(feedbackType_ == kFeedback
                                                      ? "kanalytics.feedback.textview.placeholder"
                                                      : "kanalytics.help.textview.placeholder"));
  setFeedbackNavbar();
}

// The feedback title is used as the text table gives it, while the other two are capitalized. Any
// kind besides bug report and feedback counts as a request for help.
std::string NewBugViewController::kindTitle() const {
  switch (feedbackType_) {
    case kBugReport:
      return capitalized(bugSquashText("kanalytics.feedback.navbar.title.reportbug"));
    case kFeedback:
      return bugSquashText("kanalytics.feedback.navbar.title.feedback");
    default:
      return capitalized(bugSquashText("kanalytics.feedback.navbar.title.helpme"));
  }
}

// The kit's address, when it is one, is the sender; the user never types it.
void NewBugViewController::applySender() {
  const std::string address = KBugSquashKit::listener().emailAddress();
  emailTextField_->setUserInteractionEnabled(false);
  // An empty address, the placeholder for no known user, and text that is no valid address all
  // open the form as anonymous.
  if (address.empty() || address == kNoUserAddress || !validateEmail(address)) {
    // changeAnonymity later changes isAnonymouse_ alone, so openedAnonymous_ keeps how the form
    // began.
    isAnonymouse_ = openedAnonymous_ = true;
    // Without an address there is nothing to choose between, so the sender menu cannot be opened.
    dropDownButton_->setHidden(true);
    emailTextField_->setHidden(true);
    anonymousLabel_->setHidden(false);
    return;
  }
  emailTextField_->setText(address);
  dropDownButton_->setHidden(false);
}

// Takes the tint from the navigation bar at every appearance, so a colour changed while another
// screen was on top is picked up on the way back.
void NewBugViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  applyStyles();
  const auto navigation = navigationController();
  const auto tint = navigation ? navigation->navigationBar()->tintColor() : std::nullopt;
  for (const auto& button : {attachButton_, arrowButton_, blurButton_, sketchButton_, undoButton_}) {
    // attachButton_ is made by setFeedbackNavbar, which a bug report has not reached when it first
    // appears, so it can still be null.
    if (button) button->setTitleColor(tint);
  }
  // Set after applyStyles, so the hint ends up white whatever the styles gave it.
  helpOverlayLabel_->setTextColor(platform::ui::Color::white());
}

void NewBugViewController::viewDidDisappear(bool animated) {
  ViewController::viewDidDisappear(animated);
  // Gone by any road, closed or taken away with what it was over, the form lets a shake report
  // again; covered by a screen of its own, it is still open.
  platform::DispatchQueue::main()->async([weak = std::weak_ptr<ViewController>(sharedAs<ViewController>())] {
    // The check waits for a later turn of the main queue. A form destroyed by then skips it and
    // goes straight on to monitoring.
    if (const auto form = weak.lock()) {
      const auto wrapper = form->navigationController();
      // Inside a navigation controller it is the wrapper that was presented, so its presenter is
      // the one to ask. A presenter still being there means the form is merely covered, for
      // example by the log list pushed over it.
      if ((wrapper ? wrapper->presentingViewController() : form->presentingViewController()) != nullptr) return;
    }
    KBugSquashKit::listener().startMonitoring();
  });
}

void NewBugViewController::viewDidAppear(bool animated) {
  ViewController::viewDidAppear(animated);
  // The form appears again when a pushed screen is closed; without this flag the card would spring
  // in a second time and a bug report would get another sketch layer.
  if (isfirstAppeareanceExecutionDone_) return;
  isfirstAppeareanceExecutionDone_ = true;
  // Runs once, so the rows reflect the logs and diagnostics found at the first appearance.
  sizeKeyboardBar();
  if (!isAttachmentKind()) {
    // The enlarged scale is set outside the animation, so the card is at 1.4 when the spring
    // starts and settles at its natural size.
    contentHolderView_->setTransform(AffineTransform::scale(kSpringStartScale, kSpringStartScale));
    View::animateWithSpring(kSpringDuration, 0, kSpringDamping, kSpringVelocity,
                            platform::ui::AnimationOptions::none,
                            [card = contentHolderView_] { card->setTransform(AffineTransform::identity()); });
    // Makes sketching the tool in hand from the start. A null sender passes the already-chosen
    // check.
    drawSketch(nullptr);
    // Holds the label weakly during the wait, because opening a picture or closing the form may
    // have removed it by then.
    platform::DispatchQueue::main()->asyncAfter(kHintDelay, [hint = std::weak_ptr(helpOverlayLabel_)] {
      if (const auto label = hint.lock()) {
        View::animate(
            kZoomDuration, [label] { label->setAlpha(0); }, [label](bool) { label->removeFromSuperview(); });
      }
    });
    return;
  }
  feedbackTextView_->becomeFirstResponder();
  // Asks for the input views again now that the bar has its final height.
  feedbackTextView_->reloadInputViews();
}

// The bar's rows: the logs when there are any, the diagnostics when the kit holds them.
void NewBugViewController::sizeKeyboardBar() {
  // Both rows start hidden, and each one that applies adds its height: two rows give twice
  // kAccessoryRowHeight, none leaves a bar of height 0.
  systemLogsView_->setHidden(true);
  diagnoInfoView_->setHidden(true);
  double height = 0;
  if (hasLogData(KASystemProperties::getLogsDirPath())) {
    systemLogsView_->setHidden(false);
    height += kAccessoryRowHeight;
  } else {
    systemLogViewH_->setConstant(0);
  }
  if (KBugSquashKit::listener().diagnoInfo()) {
    diagnoInfoView_->setHidden(false);
    height += kAccessoryRowHeight;
  }
  const Rect frame = inputAccessoryView_->frame();
  inputAccessoryView_->setFrame({frame.origin, {frame.width(), height}});
}

// Tells whether the folder holds at least one entry other than the file system's own record. It
// stops at the first such entry; subfolders count too, and nothing is read from the files.
bool NewBugViewController::hasLogData(const std::filesystem::path& folder) {
  if (folder.empty()) return false;
  std::error_code error;
  // With the error code a folder that is missing or cannot be opened is reported in error instead
  // of thrown, and counts as having no logs.
  std::filesystem::directory_iterator entries(folder, error);
  if (error) return false;
  for (const auto& entry : entries) {
    // Compares the start of the name, so a longer name beginning with the same text is skipped as
    // well.
    if (!entry.path().filename().string().starts_with(kFinderFileName)) return true;
  }
  return false;
}

// Makes a bar button with a translated title for an action that needs neither the item nor a tag.
std::shared_ptr<BarButtonItem> NewBugViewController::barItem(const std::string& key,
                                                             void (NewBugViewController::*action)()) {
  return BarButtonItem::withTitle(
      bugSquashText(key), platform::ui::BarButtonItemStyle::done,
      [weak = weak_from_this(), action](BarButtonItem&) {
        if (auto self = std::static_pointer_cast<NewBugViewController>(weak.lock())) {
          ((*self).*action)();
        }
      });
}

void NewBugViewController::themeBarItems(std::initializer_list<BarButtonItem*> items) const {
  // With no theme, or a theme that gives no answer, the items keep their standard look.
  const auto attributes = theme_ ? answeredValue(theme_->barButtontitleTextAttributes()) : std::nullopt;
  if (!attributes) return;
  for (auto* item : items) setTitleTextAttributes(*attributes, *item);
}

// Puts the text state's bar in place: send and attachments on the right, close on the left. It
// rebuilds the items at every call, so applyKind, donePressed and cancelPressed can use it from
// any earlier state.
void NewBugViewController::setFeedbackNavbar() {
  enableBarItems();
  buttonsHolder_->setHidden(true);
  attachmentTilesView_->setHidden(true);
  // Built here and not through barItem because sendPressed needs the pressed item itself.
  auto send = BarButtonItem::withTitle(
      bugSquashText("kanalytics.feedback.navbar.button.title.send"), platform::ui::BarButtonItemStyle::done,
      [weak = weak_from_this()](BarButtonItem& item) {
        auto self = std::static_pointer_cast<NewBugViewController>(weak.lock());
        if (self) self->sendPressed(item.shared_from_this());
      });
  // A fresh button each time, so the bar never holds two.
  if (attachButtonView_) attachButtonView_->removeFromSuperview();
  const auto navigation = navigationController();
  const auto bar = navigation ? navigation->navigationBar() : nullptr;
  const auto tint = bar ? bar->tintColor() : std::nullopt;
  attachButtonView_ = std::make_shared<View>(Rect{0, 0, kAttachButtonSide, kAttachButtonSide});
  attachButton_ = textButton(&NewBugViewController::editAttachment);
  attachButton_->setFrame({0, 0, kAttachButtonSide, kAttachButtonSide});
  attachButton_->setTitle(std::string(attachmentIcon));
  attachButton_->setAccessibilityIdentifier("attachButton");
  // The title is a glyph code, which takes its shape from this icon font.
  attachButton_->setTitleFont(platform::ui::Font::named(kIconFontName, kAttachIconSize));
  attachButton_->setTitleColor(tint);
  attachmentsBadge_ = std::make_shared<Label>(Rect{kBadgeOrigin, {kBadgeSide, kBadgeSide}});
  attachmentsBadge_->setClipsToBounds(true);
  // Half the side turns the square into a circle: a radius of 9 for a side of 18.
  attachmentsBadge_->layer().cornerRadius = kBadgeSide / 2;
  attachmentsBadge_->layer().borderWidth = kBadgeBorderWidth;
  attachmentsBadge_->setFont(
      platform::ui::Font::systemFont(kBadgeFontSize, platform::ui::FontWeight::regular));
  attachmentsBadge_->setTextAlignment(platform::ui::TextAlignment::center);
  const auto barTint = bar ? bar->barTintColor() : std::nullopt;
  // The number takes the bar's own background colour and the disc takes the tint, so the digits
  // look cut out of the badge. A bar without a background colour gives white digits.
  attachmentsBadge_->setTextColor(barTint ? *barTint : platform::ui::Color::white());
  attachmentsBadge_->setBackgroundColor(tint);
  attachmentsBadge_->layer().borderColor = tint;
  attachButtonView_->addSubview(attachButton_);
  attachButtonView_->addSubview(attachmentsBadge_);
  // Must follow the creation of the badge above, since a new badge has no text and is not hidden
  // yet.
  updateBadge();
  navigationItem().setTitle(kindTitle());
  auto attach = BarButtonItem::withCustomView(attachButtonView_);
  auto close = barItem("kanalytics.feedback.common.button.title.close", &NewBugViewController::goBack);
  navigationItem().setRightBarButtonItems({send, attach});
  navigationItem().setLeftBarButtonItem(close);
  themeBarItems({send.get(), attach.get(), close.get()});
}

// Counts the records for kinds with attachments; a bug report counts 1 once its picture has been
// merged and 0 before that. It writes to attachmentsBadge_, so setFeedbackNavbar must have made
// the badge first.
void NewBugViewController::updateBadge() {
  std::size_t count = 0;
  if (isAttachmentKind()) {
    count = arrImage_->size();
    if (count > 0)
      attachmentsLabel_->setText(
          bugSquashText("kanalytics.feedback.attachments.title", {std::to_string(count)}));
  } else if (bugToUpload_) {
    count = 1;
  }
  // A count of 0 hides the badge, and its old number is left alone because it cannot be seen.
  attachmentsBadge_->setHidden(count == 0);
  if (count > 0) attachmentsBadge_->setText(std::to_string(count));
}

void NewBugViewController::changeSender() {
  const std::string address = KBugSquashKit::listener().emailAddress();
  // The menu offers the address against staying anonymous, so without a valid address no menu
  // opens.
  if (!isValidEmail(address)) return;
  auto sheet = platform::ui::AlertController::make(std::nullopt, std::nullopt,
                                                   platform::ui::AlertControllerStyle::actionSheet);
  // Turns a choice into a handler for the sheet: choose(false) keeps the address as sender,
  // choose(true) hides it. The handler copies its values, so it may run long after this method has
  // returned.
  const auto choose = [weak = weak_from_this()](bool anonymous) {
    return [weak, anonymous](const platform::ui::AlertAction&) {
      if (auto self = std::static_pointer_cast<NewBugViewController>(weak.lock()))
        self->changeAnonymity(anonymous);
    };
  };
  sheet->addAction(
      platform::ui::AlertAction::make(address, platform::ui::AlertActionStyle::standard, choose(false)));
  sheet->addAction(platform::ui::AlertAction::make(bugSquashText("kanalytics.feedback.label.title.anonymous"),
                                                   platform::ui::AlertActionStyle::standard, choose(true)));
  presentOverTop(sheet);
}

void NewBugViewController::changeAnonymity(bool anonymous) {
  isAnonymouse_ = anonymous;
  emailTextField_->setHidden(anonymous);
  anonymousLabel_->setHidden(!anonymous);
  // Going anonymous leaves nothing to do on the sender line, so the message gets the keyboard.
  if (anonymous) feedbackTextView_->becomeFirstResponder();
}

// Records the choice and dims the row's heading and View button to half. Only their alpha changes,
// so the logs can still be opened while they are switched off.
void NewBugViewController::attachLog(const platform::ui::Switch& sender) {
  isLogEnabled_ = sender.isOn();
  for (const std::shared_ptr<View>& part :
       std::initializer_list<std::shared_ptr<View>>{logsHeaderLabel_, logsSubLabel_}) {
    part->setAlpha(sender.isOn() ? 1.0 : kSwitchedOffAlpha);
  }
}

// Does for the diagnostics row what attachLog does for the logs.
void NewBugViewController::attachDiagnoLog(const platform::ui::Switch& sender) {
  isDiagnoEnabled_ = sender.isOn();
  for (const std::shared_ptr<View>& part :
       std::initializer_list<std::shared_ptr<View>>{diagnoHeaderLabel_, diagnoSubLabel_}) {
    part->setAlpha(sender.isOn() ? 1.0 : kSwitchedOffAlpha);
  }
}

void NewBugViewController::openSystemLogsViewController() {
  const auto folder = KASystemProperties::getLogsDirPath();
  const auto navigation = navigationController();
  // Without a log folder, or outside a navigation controller to push onto, the tap has no effect.
  if (folder.empty() || !navigation) return;
  auto list = std::make_shared<KASystemLogListViewController>();
  list->setLogsDirPath(folder);
  list->setLogEncoding(KASystemProperties::getLogEncoding());
  navigation->pushViewController(list, true);
}

void NewBugViewController::openDiagnoInfoViewController() {
  const auto navigation = navigationController();
  if (!navigation) return;
  auto diagnostics = std::make_shared<KADiagnosticInfoViewController>();
  // Asks the kit at the moment of the tap, so the screen gets the information held then and not
  // that of the first appearance.
  diagnostics->setDignoInfo(KBugSquashKit::listener().diagnoInfo());
  navigation->pushViewController(diagnostics, true);
}

// Either field may hold the keyboard, so both are asked to give it up.
void NewBugViewController::resignBothFields() {
  emailTextField_->resignFirstResponder();
  feedbackTextView_->resignFirstResponder();
}

// Works on the items in the bar at the time of the call. setFeedbackNavbar calls it before putting
// its own new items in.
void NewBugViewController::enableBarItems() {
  for (const auto* items :
       {&navigationItem().leftBarButtonItems(), &navigationItem().rightBarButtonItems()}) {
    for (const auto& item : *items) item->setEnabled(true);
  }
}

void NewBugViewController::downSwipe() { resignBothFields(); }

void NewBugViewController::keyboardWillBeShown(const platform::Notification& notification) {
  const auto frame = platform::ui::Keyboard::frameEnd(notification);
  // Without an end frame the height is unknown, so the layout is left as it is.
  if (!frame) return;
  const Rect keyboard{view()->convertFromWindow(frame->origin), frame->size};
  inputAccessoryView_->setHidden(false);
  // Both fields share one bar, which is given to whichever of them is being edited.
  if (emailTextField_->isFirstResponder()) emailTextField_->setInputAccessoryView(inputAccessoryView_);
  if (feedbackTextView_->isFirstResponder()) {
    feedbackTextView_->setInputAccessoryView(inputAccessoryView_);
    // The text area began editing before it held the bar: it shows the bar now.
    feedbackTextView_->reloadInputViews();
  }
  // Takes the keyboard's height as the card's bottom offset until keyboardWillHide sets it back to
  // 0.
  contentHolderViewB_->setConstant(keyboard.height());
  // Laying out inside the animation makes the new constant take effect gradually, over the same
  // time as the keyboard's own movement.
  View::animate(keyboardDuration(notification), [root = view()] { root->layoutIfNeeded(); });
}

void NewBugViewController::keyboardWillHide(const platform::Notification& notification) {
  contentHolderViewB_->setConstant(0);
  View::animate(keyboardDuration(notification), [root = view()] { root->layoutIfNeeded(); });
}

// Lets the message grow with its content, moves the attachments down to match, and then scrolls to
// the caret. The steps depend on one another: the caret's place is read after the layout animation
// has ended.
void NewBugViewController::textViewDidChange(platform::ui::TextView& textView) {
  const double content = textView.contentSize().height;
  // Content up to and including the minimum height gets just the minimum; anything taller gets the
  // growth margin on top.
  const double height = content <= kTextViewMinHeight ? kTextViewMinHeight : content + kTextViewGrowthMargin;
  textViewH_->setConstant(height);
  const Rect frame = feedbackTextView_->frame();
  // The frame is set along with the constraint because layoutAttachments reads the frame right
  // afterwards, before any layout pass has applied the constraint.
  feedbackTextView_->setFrame({frame.origin, {frame.width(), height}});
  layoutAttachments();
  View::animate(
      kZoomDuration, [root = view()] { root->layoutIfNeeded(); },
      [weak = weak_from_this()](bool) {
        auto self = std::static_pointer_cast<NewBugViewController>(weak.lock());
        if (!self) return;
        const auto& text = *self->feedbackTextView_;
        const Rect caret = text.caretRect(text.selectedRange().location);
        const Point inScroll = text.convertPoint(caret.origin, *self->scrollView_);
        // Scrolls on a later turn of the main queue, and takes a new weak pointer so that the wait
        // does not keep a closed form alive.
        platform::DispatchQueue::main()->async([weak = std::weak_ptr(self), inScroll] {
          auto form = weak.lock();
          if (!form) return;
          const Rect scroll = form->scrollView_->frame();
          // Asks for a rectangle the size of the scroll view that starts half the form's height
          // above the caret. With a form 800 high and the caret at 600 it starts at 200.
          form->scrollView_->scrollRectToVisible(
              {inScroll.x, inScroll.y - viewableHeight() / 2, scroll.width(), scroll.height()}, true);
        });
      });
}

std::shared_ptr<platform::ui::AlertController> NewBugViewController::createAlertView(
    const std::string& title, const std::string& description) {
  return KAAlertFactory::createAlertView(title, description);
}

// The top screen serves only as a test of whether something can be presented; KAPresenter does the
// showing. In the background there is no top screen, and the alert is dropped.
void NewBugViewController::presentOverTop(const std::shared_ptr<platform::ui::ViewController>& alert) {
  const auto top = KBugSquashKitUIApplication::topPresentedViewController();
  if (top && KBugSquashKitUIApplication::canPresentFromViewController(top)) KAPresenter().showAlert(alert);
}

// The variant for actions that take a tag, by which donePressed and cancelPressed tell where they
// were called from.
std::shared_ptr<BarButtonItem> NewBugViewController::barItem(const std::string& key,
                                                             void (NewBugViewController::*action)(int),
                                                             int tag) {
  return BarButtonItem::withTitle(
      bugSquashText(key), platform::ui::BarButtonItemStyle::done,
      [weak = weak_from_this(), action, tag](BarButtonItem&) {
        if (auto self = std::static_pointer_cast<NewBugViewController>(weak.lock())) {
          ((*self).*action)(tag);
        }
      });
}

// Puts the editor's bar in place, drops the keyboard and fades the picture in. The tools become
// visible here and are hidden again by setFeedbackNavbar.
void NewBugViewController::setEditorNavbar() {
  buttonsHolder_->setHidden(false);
  attachmentTilesView_->setHidden(true);
  emailTextField_->resignFirstResponder();
  feedbackTextView_->resignFirstResponder();
  View::animate(kZoomDuration, [holder = screenShotHolder_] { holder->setAlpha(1); });
  auto done = barItem("kanalytics.feedback.navbar.button.title.done", &NewBugViewController::donePressed,
                      kEditorDoneTag);
  std::shared_ptr<BarButtonItem> left;
  // With attachments the left button goes back to the list without storing anything. A bug report
  // starts in the editor and has no list to return to, so there the button closes the form.
  if (isAttachmentKind()) {
    left = barItem("kanalytics.feedback.common.button.title.cancel", &NewBugViewController::cancelPressed,
                   kEditorDoneTag);
  } else {
    left = BarButtonItem::withTitle(
        bugSquashText("kanalytics.feedback.common.button.title.close"),
        platform::ui::BarButtonItemStyle::done, [weak = weak_from_this()](BarButtonItem&) {
          if (auto self = std::static_pointer_cast<NewBugViewController>(weak.lock())) {
            self->goBack();
          }
        });
  }
  themeBarItems({left.get(), done.get()});
  navigationItem().setTitle(bugSquashText("kanalytics.feedback.navbar.title.editor"));
  navigationItem().setLeftBarButtonItem(left);
  navigationItem().setRightBarButtonItem(done);
}

// Resets every tool before lighting the chosen one, so at most one is at full alpha. An unknown
// tool leaves all three dimmed.
void NewBugViewController::highlightButtons(int tool) {
  // The arrow canvas covers the overlay; with its touches off, the layers beneath it can be
  // reached. The arrow case turns them on again.
  if (arrowCanvasView_) arrowCanvasView_->setUserInteractionEnabled(false);
  for (const auto& button : {arrowButton_, blurButton_, sketchButton_}) button->setAlpha(kDimmedToolAlpha);
  if (blurView_) blurView_->unselect();
  switch (tool) {
    case kArrowTool:
      arrowButton_->setAlpha(1.0);
      if (arrowCanvasView_) arrowCanvasView_->setUserInteractionEnabled(true);
      break;
    case kBlurTool:
      blurButton_->setAlpha(1.0);
      break;
    case kSketchTool:
      sketchButton_->setAlpha(1.0);
      break;
    default:
      break;
  }
}

// A null sender stands for a call from code and does not count as chosen, so drawSketch(nullptr)
// goes through every time.
bool NewBugViewController::alreadyChosen(const Button* sender) { return sender && sender->isSelected(); }

void NewBugViewController::drawArrow(const Button* sender) {
  if (alreadyChosen(sender)) return;
  highlightButtons(kArrowTool);
  // Done while arrowCanvasView_ still points to the earlier canvas; after the next line that
  // canvas can no longer be reached through the member.
  if (arrowCanvasView_) arrowCanvasView_->unselectAllArrows();
  arrowCanvasView_ = KAArrowCanvasView::make(drawingOverlayView_->bounds());
  arrowCanvasView_->setBackgroundColor(platform::ui::Color());
  // Adds a new canvas above the earlier layers, which stay in the overlay, so annotations made
  // before are kept.
  drawingOverlayView_->addSubview(arrowCanvasView_);
}

void NewBugViewController::hidePortion(const Button* sender) {
  if (alreadyChosen(sender)) return;
  highlightButtons(kBlurTool);
  if (arrowCanvasView_) arrowCanvasView_->unselectAllArrows();
  const Rect overlay = drawingOverlayView_->frame();
  // The blur starts as a square of half the overlay's shorter side, in the middle. An overlay of
  // 300 by 500 at the origin gives a side of 150, with its corner at (75, 175).
  const float side = static_cast<float>(std::min(overlay.width(), overlay.height())) / 2;
  const Point centre = drawingOverlayView_->center();
  blurView_ = KADragBlurView::make({centre.x - side / 2, centre.y - side / 2, side, side});
  // Receives the picture on display at this moment. didSelectRow clears the overlay when it opens
  // another one, so a blur does not stay behind over a different picture.
  blurView_->setBackgroundImage(screenShotImageView_->image());
  blurView_->setBackgroundColor(platform::ui::Color());
  drawingOverlayView_->addSubview(blurView_);
}

void NewBugViewController::drawSketch(const Button* sender) {
  if (alreadyChosen(sender)) return;
  highlightButtons(kSketchTool);
  if (arrowCanvasView_) arrowCanvasView_->unselectAllArrows();
  // Held by the overlay alone, with no member pointing to it, so removing it from the overlay lets
  // the form's hold on it go.
  auto sketch = std::make_shared<KADrawingView>(drawingOverlayView_->bounds());
  sketch->setTypeOfDrawing(0);
  sketch->setBackgroundColor(platform::ui::Color());
  drawingOverlayView_->addSubview(sketch);
}

void NewBugViewController::clearOverlay() {
  // Works on a copy of the list, because removing a layer changes the overlay's own list during
  // the loop.
  const auto layers = drawingOverlayView_->subviews();
  for (const auto& layer : layers) layer->removeFromSuperview();
}

// Takes away all annotations at once, not just the last one, and leaves an empty sketch layer
// ready for drawing.
void NewBugViewController::undoAction() {
  clearOverlay();
  drawSketch(nullptr);
}

std::shared_ptr<platform::ui::ImageView> NewBugViewController::thumbnailOf(
    const platform::ui::IndexPath& indexPath) {
  // The layout is brought up to date first, so that after a reload the cell is looked up in the
  // table's present state. The result is null when the row has no cell of the expected type.
  attachmentsTable_->layoutIfNeeded();
  const auto cell = std::dynamic_pointer_cast<KAImageListViewCell>(attachmentsTable_->cellForRow(indexPath));
  return cell ? cell->imgView() : nullptr;
}

void NewBugViewController::didSelectRow(platform::ui::TableView& table,
                                        const platform::ui::IndexPath& indexPath) {
  table.deselectRow(indexPath, true);
  const auto row = static_cast<std::size_t>(indexPath.row);
  const auto thumbnail = thumbnailOf(indexPath);
  // The zoom needs a thumbnail to start from and a record to show; if either is missing, the tap
  // does no more than deselect the row.
  if (!thumbnail || row >= arrImage_->size()) return;
  // Expressed in the root view's coordinates, the ones in which the zoom's start and end points
  // are compared.
  const Rect thumbFrame{thumbnail->convertPoint(thumbnail->bounds().origin, *view()),
                        thumbnail->bounds().size};
  const Rect card = contentHolderView_->frame();
  if (const auto& image = thumbnail->image(); image && image->size().width > 0 && image->size().height > 0) {
    const double w = image->size().width;
    const double h = image->size().height;
    // The smaller ratio makes the whole picture fit. A picture of 1000 by 2000 in an area of 400
    // by 600 gives min(0.4, 0.3) = 0.3, so W_ is 300 and H_ is 600.
    const double fit = std::min(card.width() / w, (card.height() - kCardHeaderHeight) / h);
    W_ = w * fit;
    H_ = h * fit;
  }
  // The larger ratio makes the shrunken picture cover the thumbnail. For a thumbnail of 60 by 60
  // and a fitted size of 300 by 600 it is max(0.2, 0.1) = 0.2. Sizes of 0 are kept out of the
  // division.
  if (W_ > 0 && H_ > 0) imgRatio_ = std::max(thumbFrame.width() / W_, thumbFrame.height() / H_);
  selectedCellPoint_ = {thumbFrame.midX(), thumbFrame.midY()};
  // Remembered the first time only: the next line moves the holder onto the thumbnail, and
  // zoomBackToRow leaves it there, so a later reading would give a row's place instead of the
  // resting one.
  if (screenShotHolderCenter_ == Point{}) screenShotHolderCenter_ = screenShotHolder_->center();
  screenShotHolder_->setCenter(selectedCellPoint_);
  // The holder starts small on top of the row, and the animation below brings it to its resting
  // centre and full size.
  screenShotHolder_->setTransform(AffineTransform::scale(imgRatio_, imgRatio_));
  setEditorNavbar();
  // Tells donePressed which record gets the result and zoomBackToRow which row to return to.
  selectedIndexPath_ = indexPath;
  const auto& record = *arrImage_->at(row);
  // Prefers the edited picture, so a second round of annotation builds on the first.
  screenShotImageView_->setImage(record.editedImage ? record.editedImage : record.mainImage);
  const platform::ui::Size area{card.width(), card.height() - kCardHeaderHeight};
  imageCliperView_->setFrame({imageCliperView_->frame().origin, area});
  View::animate(kZoomDuration, [this] {
    imageCliperView_->layoutIfNeeded();
    screenShotHolder_->setCenter(screenShotHolderCenter_);
    screenShotHolder_->setTransform(AffineTransform::identity());
    screenShotHolder_->setAlpha(1);
    textFieldHolderView_->setAlpha(0);
  });
  // Whatever was drawn for another picture is either merged or given up by now, so this one starts
  // with an empty sketch layer.
  clearOverlay();
  drawSketch(nullptr);
  View::animate(
      kZoomDuration, [hint = helpOverlayLabel_] { hint->setAlpha(0); },
      [hint = helpOverlayLabel_](bool) { hint->removeFromSuperview(); });
}

void NewBugViewController::donePressed(int tag) {
  // Selections are dropped before the merge, because it renders the views just as they stand.
  if (blurView_) blurView_->unselect();
  if (arrowCanvasView_) arrowCanvasView_->unselectAllArrows();
  if (isAttachmentKind()) {
    // The selected row is checked against the present list, since records may have been removed
    // after it was chosen.
    const bool editing =
        selectedIndexPath_ && static_cast<std::size_t>(selectedIndexPath_->row) < arrImage_->size();
    if (!arrImage_->empty() && tag == kEditorDoneTag && editing) {
      auto& record = *arrImage_->at(static_cast<std::size_t>(selectedIndexPath_->row));
      // If the merge gives no picture, the edited one is cleared, the size becomes 0 and the row
      // shows the main picture again.
      record.editedImage = mergeDrawingToMainImage();
      record.imageSize = record.editedImage ? imageSizeInKB(*record.editedImage) : 0;
      attachmentsTable_->reloadData();
    }
  } else {
    bugToUpload_ = mergeDrawingToMainImage();
  }
  buttonsHolder_->setHidden(true);
  setFeedbackNavbar();
  // An edited attachment shrinks back into its row, whose place is worked out again because the
  // table was reloaded. In the other cases the card dissolves into the text.
  if (isAttachmentKind() && tag != kAttachDoneTag) {
    zoomBackToRow(true);
  } else {
    dissolveToState(true, kDissolveDuration);
  }
  feedbackTextView_->becomeFirstResponder();
}

// Returns to the text without merging, so the record keeps the picture it had. The zoom uses the
// point stored when the row was opened, as the list has not been reloaded here.
void NewBugViewController::cancelPressed(int tag) {
  setFeedbackNavbar();
  if (isAttachmentKind() && tag != kAttachDoneTag) {
    zoomBackToRow(false);
  } else {
    dissolveToState(true, kDissolveDuration);
  }
}

// Reverses the zoom of didSelectRow, using the same ratio. refreshPoint also picks the fade: with
// it the text appears during the zoom, without it the zoom ends first and a cross-dissolve
// follows.
void NewBugViewController::zoomBackToRow(bool refreshPoint) {
  if (refreshPoint && selectedIndexPath_) {
    if (const auto thumbnail = thumbnailOf(*selectedIndexPath_)) {
      const Point origin = thumbnail->convertPoint(thumbnail->bounds().origin, *view());
      // The zoom is steered by centres: a thumbnail of 60 by 60 at (10, 100) gives (40, 130).
      selectedCellPoint_ = {origin.x + thumbnail->bounds().width() / 2,
                            origin.y + thumbnail->bounds().height() / 2};
    }
  }
  const bool fade = refreshPoint;
  View::animate(
      kZoomDuration,
      [this, fade] {
        screenShotHolder_->setCenter(selectedCellPoint_);
        screenShotHolder_->setTransform(AffineTransform::scale(imgRatio_, imgRatio_));
        if (fade) {
          screenShotHolder_->setAlpha(0);
          textFieldHolderView_->setAlpha(1);
        }
      },
      [weak = weak_from_this(), fade](bool) {
        auto self = std::static_pointer_cast<NewBugViewController>(weak.lock());
        if (!self) return;
        View::transition(
            self->contentHolderView_, kZoomDuration, platform::ui::AnimationOptions::transitionCrossDissolve,
            [self, fade] {
              // With the fade already done in the zoom nothing is left to change; the transition
              // still runs, because its completion sets isTextFieldShown_.
              if (fade) return;
              self->screenShotHolder_->setAlpha(0);
              self->textFieldHolderView_->setAlpha(1);
            },
            [weak = std::weak_ptr(self)](bool) {
              if (auto form = weak.lock()) form->isTextFieldShown_ = true;
            });
      });
}

// Swaps the two states by alpha, one at 1 and the other at 0. isTextFieldShown_ follows when the
// transition ends, so during it the flag still tells the former state.
void NewBugViewController::dissolveToState(bool textShown, double duration) {
  View::transition(
      contentHolderView_, duration, platform::ui::AnimationOptions::transitionCrossDissolve,
      [this, textShown] {
        screenShotHolder_->setAlpha(textShown ? 0 : 1);
        textFieldHolderView_->setAlpha(textShown ? 1 : 0);
      },
      [weak = weak_from_this(), textShown](bool) {
        if (auto self = std::static_pointer_cast<NewBugViewController>(weak.lock()))
          self->isTextFieldShown_ = textShown;
      });
}

// Renders the picture together with its annotations into a new image of the size it has on the
// screen, not of the original picture. Callers must accept null when there is no picture or no
// area to draw.
std::shared_ptr<const platform::ui::Image> NewBugViewController::mergeDrawingToMainImage() {
  contentHolderView_->setNeedsLayout();
  const auto& image = screenShotImageView_->image();
  const double areaWidth = screenShotHolder_->bounds().width();
  const double areaHeight = screenShotHolder_->bounds().height();
  // Keeps zero sizes out of the divisions below, and avoids making an empty context.
  if (!image || image->size().width <= 0 || image->size().height <= 0 || areaWidth <= 0 || areaHeight <= 0) {
    return nullptr;
  }
  // The same fit as on the screen. A picture of 1000 by 1000 in an area of 400 by 600 gives 0.4,
  // so the context is 400 by 400 and the holder is drawn 100 higher, which leaves out the upper
  // and lower bands.
  const double fit = std::min(areaWidth / image->size().width, areaHeight / image->size().height);
  const platform::ui::Size size{image->size().width * fit, image->size().height * fit};
  platform::graphics::ImageContext context(size, false,
                                           platform::ui::Application::shared().device().screenScale);
  // Only the aspect-fit picture with its annotations lands in the context, not the empty bands.
  const Rect drawn{-std::max((areaWidth - size.width) / 2, 0.0),
                   -std::max((areaHeight - size.height) / 2, 0.0), areaWidth, areaHeight};
  // Draws the holder because the picture view and the overlay both lie inside it, so they come out
  // as one image.
  platform::graphics::ViewRendering::drawViewHierarchy(*screenShotHolder_, context, drawn);
  return context.image();
}

int NewBugViewController::numberOfRows(platform::ui::TableView&, int) {
  // The table has one row per record, so it must be reloaded whenever arrImage_ changes.
  return static_cast<int>(arrImage_->size());
}

std::shared_ptr<platform::ui::TableViewCell> NewBugViewController::cellForRow(
    platform::ui::TableView& table, const platform::ui::IndexPath& indexPath) {
  // The cast relies on viewDidLoad having registered this cell type under the same identifier.
  auto cell = std::static_pointer_cast<KAImageListViewCell>(
      table.dequeueReusableCell(KAImageListViewCell::kReuseIdentifier, indexPath));
  const auto& record = *arrImage_->at(static_cast<std::size_t>(indexPath.row));
  // Makes the same choice as didSelectRow, so the thumbnail shows the picture that the editor will
  // open.
  cell->imgView()->setImage(record.editedImage ? record.editedImage : record.mainImage);
  // A record without a name sets an empty title, because a reused cell would otherwise keep the
  // title of an earlier row.
  cell->titleLabel()->setText(record.filename.value_or(""));
  cell->setFeedbackTheme(feedbackTheme_);
  return cell;
}

}  // namespace kanalytics
