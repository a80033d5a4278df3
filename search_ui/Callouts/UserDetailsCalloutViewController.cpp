/*
 * Builds the person card's scene in code and spreads one record over its header, action bar and
 * rows table. setCallOutResult sorts the record's pairs into dataDictionary and
 * quickActionComponents, and should run before the view loads, since viewDidLoad reads them when
 * it configures the bar, the header texts and the picture, in that order. loadView has created the
 * views by then. The rows appear only once showRowsTable has connected the table, which the
 * loading steps here do not do themselves.
 */
#include "search_ui/Callouts/UserDetailsCalloutViewController.h"

#include "platform/ui/Application.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Nib.h"
#include "platform/ui/SplitViewController.h"
#include "search_ui/Callouts/KeyValueTableViewCell.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Models/ViewModel/HelpaResultViewModel.h"
#include "search_ui/Models/ViewModel/SalixResultViewModel.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/ApplicationExtensions.h"
#include "search_ui/Utils/CircularImageView.h"
#include "search_ui/Utils/ColorExtensions.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/ImageViewExtensions.h"
#include "search_ui/Utils/ImageViewMask.h"
#include "search_ui/Utils/KSHSVAndRGBColorConverter.h"
#include "search_ui/Views/SearchResultsTableCells/ResultIconUtils.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
using MetaViewColors = ColorConstants::CalloutVC::Staffa::MetaView;

// The scene's header, in points.
constexpr double kMargin = 16;
constexpr double kCalloutPhotoSide = 100;
constexpr double kLineHeight = 24;
constexpr double kBarHeight = 50;
// Margin, photo, margin, bar, margin: 16 + 100 + 16 + 50 + 16 = 198 points. The separator is
// placed at this height and the table one point below it.
constexpr double kHeaderHeight = kMargin + kCalloutPhotoSide + kMargin + kBarHeight + kMargin;
constexpr double kBadgeStartWidth = 40;
constexpr double kLetterBorderWidth = 0.5;
constexpr double kLetterBorderDarkening = -30;
constexpr const char* kNoLetters = "NA";
constexpr const char* kResultsColumnTitle = "Search Results";

template <class Kind>
std::shared_ptr<Kind> placedLabel(const std::shared_ptr<ui::View>& parent, ui::Rect frame) {
  auto view = KSLabel::make<Kind>(frame);
  parent->addSubview(view);
  return view;
}

// Fields the header or the bar shows instead of a row.
bool isHeaderField(CallOutFields field) {
  // kuid is listed because it only feeds the bar. The e-mail, mobile, support and link fields are
  // not listed, so they get a row in the table as well as a possible button.
  return field == CallOutFields::kuid || field == CallOutFields::name || field == CallOutFields::photoURL ||
         field == CallOutFields::departmentName || field == CallOutFields::designation;
}

}  // namespace

ui::Color UserDetailsCalloutViewController::viewBackGroundColor() {
  return ThemeService::sharedInstance().theme()->viewBackGroundColor();
}

// The scene: the header (photo or letters, name, designation and department, badge), the action
// bar under it, a separator line, then the rows table.
void UserDetailsCalloutViewController::loadView() {
  // The base goes first, because the root view it prepares is read on the next line.
  AbstractCalloutViewController::loadView();
  const auto root = view();
  const double width = root->bounds().width();
  // Texts start right of the photo, at 16 + 100 + 16 = 132. On a view 375 wide that leaves 375 -
  // 132 - 16 = 227 points for them.
  const double textX = kMargin + kCalloutPhotoSide + kMargin;
  const double textWidth = width - textX - kMargin;

  peopleMetaView = std::make_shared<ui::View>(ui::Rect{{0, 0}, {width, kHeaderHeight}});
  root->addSubview(peopleMetaView);
  peopleImageView = std::make_shared<ContactImageView>(
      ui::Rect{{kMargin, kMargin}, {kCalloutPhotoSide, kCalloutPhotoSide}});
  peopleMetaView->addSubview(peopleImageView);
  // The letters take the photo's exact frame and lie above it, since they are added later.
  // configureUserDetails hides them and showLetters brings them back.
  const auto letters = placedLabel<KSHeaderLabel>(peopleMetaView, peopleImageView->frame());
  profileImageLabel = letters;
  empName = placedLabel<KSHeaderLabel>(peopleMetaView, {{textX, kMargin}, {textWidth, kLineHeight}});
  desigAndDepStackView =
      std::make_shared<ui::StackView>(ui::Rect{{textX, kMargin + kLineHeight}, {textWidth, 2 * kLineHeight}});
  desigAndDepStackView->setAxis(ui::View::Axis::vertical);
  peopleMetaView->addSubview(desigAndDepStackView);
  designation = KSLabel::make<KSLargeSubtitleLabel>({{0, 0}, {textWidth, kLineHeight}});
  department = KSLabel::make<KSLargeSubtitleLabel>({{0, kLineHeight}, {textWidth, kLineHeight}});
  desigAndDepStackView->addArrangedSubview(designation);
  desigAndDepStackView->addArrangedSubview(department);
  // The badge waits for the availability reply.
  inOutStatus = placedLabel<KSLargeSubtitleLabel>(
      peopleMetaView, {{textX, kMargin + 3 * kLineHeight + 4}, {kBadgeStartWidth, kLineHeight}});
  inOutStatus->setHidden(true);
  inOutStatusWidth = inOutStatus->widthAnchor().constraintEqualToConstant(kBadgeStartWidth);
  inOutStatusWidth->setActive(true);

  quickActionView = std::make_shared<CallOutActionView>(
      ui::Rect{{kMargin, kMargin + kCalloutPhotoSide + kMargin}, {width - 2 * kMargin, kBarHeight}});
  peopleMetaView->addSubview(quickActionView);
  // The bar is constructed directly rather than loaded from a nib, so its wake-up step is called
  // by hand.
  quickActionView->awakeFromNib();
  // The width stays 0 until configureQuickAction knows how much room the buttons take.
  const auto barWidth = quickActionView->widthAnchor().constraintEqualToConstant(0);
  barWidth->setActive(true);
  quickActionWidthConstraint = barWidth;

  const auto line = std::make_shared<ui::View>(ui::Rect{{0, kHeaderHeight}, {width, 1}});
  root->addSubview(line);
  separatorLine = line;
  // The table already exists, made with the card, so it is only placed here. On a root 667 high it
  // gets 667 - 198 - 1 = 468 points.
  empDetailsTableView->setFrame(
      {{0, kHeaderHeight + 1}, {width, root->bounds().height() - kHeaderHeight - 1}});
  root->addSubview(empDetailsTableView);

  registerOutlet("quickActionView", quickActionView);
  registerOutlet("peopleMetaView", peopleMetaView);
  registerOutlet("profileImageLabel", letters);
  registerOutlet("peopleImageView", peopleImageView);
  registerOutlet("empName", empName);
  registerOutlet("inOutStatus", inOutStatus);
  registerOutlet("desigAndDepStackView", desigAndDepStackView);
  registerOutlet("designation", designation);
  registerOutlet("department", department);
  registerOutlet("empDetailsTableView", empDetailsTableView);
  registerOutlet("separatorLine", line);
}

void UserDetailsCalloutViewController::setCallOutResult(std::optional<CallOutResult> result) {
  if (!result) return;
  callOutResult_ = std::move(result);
  // This refers to the stored record, since the argument has just been moved from.
  const auto& pairs = callOutResult_->keyValuepair;
  for (const auto& pair : pairs) {
    const auto field = CallOutFields::typeFor(pair.dataLabel);
    // A label that matches no known field is kept under its own text, but only with a non-empty
    // value. A known field goes under its description() and is kept even when the value found is
    // empty.
    if (!field) {
      const auto value = vauleFor(pairs, pair.dataLabel);
      if (value && !value->empty()) dataDictionary.push_back({pair.dataLabel, *value});
      continue;
    }
    if (isHeaderField(*field)) continue;
    const auto label = field->description();
    if (const auto value = vauleFor(pairs, label)) dataDictionary.push_back({label, *value});
  }
  // Adds a button's data when the record has the field and its value passes the test. The calls
  // below fix the button order, whatever order the record uses.
  const auto component = [&](CallOutFields field, const std::function<bool(const std::string&)>& accepts) {
    const auto label = field.description();
    const auto value = vauleFor(pairs, label);
    if (value && accepts(*value)) quickActionComponents.push_back({label, *value});
  };
  const auto any = [](const std::string&) { return true; };
  const auto isURL = [](const std::string& value) { return platform::URL::make(value).has_value(); };
  component(CallOutFields::emailId, any);
  // The signed-in user's own id is dropped, so people get no such button on their own card.
  component(CallOutFields::kuid, [](const std::string& kuid) {
    return kuid != KeloSearchKit::sharedInstance()->getCurrentUserKUID();
  });
  component(CallOutFields::mobileNumber, any);
  component(CallOutFields::supportEmail, any);
  // The two link fields must parse as URLs to earn a button; as rows they are kept either way.
  component(CallOutFields::triboGroup, isURL);
  component(CallOutFields::jabbroChannel, isURL);
}

void UserDetailsCalloutViewController::setLoadPhotoFromURL(std::optional<std::string> url) {
  // The text is stored even when it does not parse. The image view exists only after loadView, so
  // a call before that has nothing to load into.
  loadPhotoFromURL_ = std::move(url);
  if (!loadPhotoFromURL_ || !platform::URL::make(*loadPhotoFromURL_)) return;
  kfLoadImageView(peopleImageView, *loadPhotoFromURL_);
}

void UserDetailsCalloutViewController::viewDidLoad() {
  AbstractCalloutViewController::viewDidLoad();
  // The block holds the card weakly, in case it is closed before the block runs. The steps are
  // virtual, so a derived card's versions run here. The picture comes after the details because
  // configureUserDetails hides the letters that configureProfileImageView may show.
  performUIUpdatesOnMain([weak = weakSelf()] {
    const auto self = weak.lock();
    if (!self) return;
    self->configureQuickAction();
    self->configureUserDetails();
    self->configureProfileImageView();
    self->view()->setBackgroundColor(viewBackGroundColor());
  });
}

void UserDetailsCalloutViewController::viewWillAppear(bool animated) {
  AbstractCalloutViewController::viewWillAppear(animated);
  if (const auto navigation = navigationController()) navigation->setNavigationBarHidden(false, animated);
}

void UserDetailsCalloutViewController::didbackPress() {
  // The pop is done on the host application's navigation controller, not on the card's own.
  const auto host = KeloSearchKit::sharedInstance()->appViewController();
  if (!host) return;
  if (const auto navigation = host->navigationController()) navigation->popViewController(true);
}

void UserDetailsCalloutViewController::willChangeTo(ui::SplitViewController& splitViewController,
                                                    ui::SplitViewDisplayMode) {
  if (!isPad()) return;
  // Only a first column that is a navigation controller is retitled; an empty split view or
  // another kind of column is left alone. configureUserDetails makes the card the delegate that
  // receives this call.
  const auto& columns = splitViewController.viewControllers();
  if (!columns.empty() && std::dynamic_pointer_cast<ui::NavigationController>(columns.front())) {
    columns.front()->setTitle(kResultsColumnTitle);
  }
}

void UserDetailsCalloutViewController::configureQuickAction() {
  if (!quickActionView) return;
  // The components must be in place before setUpQuickActions, and the width is read only after it,
  // because the buttons determine it.
  quickActionView->quickActionComponents = quickActionComponents;
  quickActionView->setUpQuickActions();
  if (const auto constraint = quickActionWidthConstraint.lock()) {
    constraint->setConstant(quickActionView->quickActionWidth);
  }
  // A width alone places the bar nowhere across: it takes its width, centred under the header.
  auto frame = quickActionView->frame();
  const double centre = view()->bounds().width() / 2;
  // With a view 375 wide and a bar of 200, the left edge is 187.5 - 100 = 87.5. The top and height
  // stay as loadView set them.
  quickActionView->setFrame({{centre - quickActionView->quickActionWidth / 2, frame.minY()},
                             {quickActionView->quickActionWidth, frame.height()}});
  quickActionView->setNeedsDisplay();
  if (const auto line = separatorLine.lock()) {
    line->setBackgroundColor(ColorConstants::Components::SeparatorLine::BackgroundColor());
  }
  quickActionView->topPadding = 0;
  view()->setNeedsDisplay();
  quickActionView->quickActionStack->setAlignment(ui::StackView::Alignment::center);
  quickActionView->setNeedsLayout();
  // Forces the layout now, so that the padding and alignment set just above take effect at once.
  quickActionView->layoutIfNeeded();
}

void UserDetailsCalloutViewController::configureUserDetails() {
  if (const auto letters = profileImageLabel.lock()) letters->setHidden(true);
  if (isPad()) {
    if (const auto split = splitViewController()) split->setDelegate(weakSelf());
  }
  // Without a record the list is empty, so no name is found and the name, designation and
  // department lines are all hidden.
  const auto pairs = callOutResult_ ? callOutResult_->keyValuepair : std::vector<DataLabelAndValue>{};
  const auto name = vauleFor(pairs, CallOutFields(CallOutFields::name).description());
  if (quickActionView) quickActionView->empName = name.value_or("");

  empDetailsTableView->setTableFooterView(std::make_shared<ui::View>());
  empDetailsTableView->setBackgroundColor(viewBackGroundColor());
  empDetailsTableView->setContentInset({});
  // The row cell has to be registered before the table can dequeue it by name.
  if (const auto nib = ui::Nib::named(kRowCellName)) empDetailsTableView->registerNib(*nib, kRowCellName);
  empDetailsTableView->setSeparatorStyle(ui::TableViewSeparatorStyle::none);

  const auto headerColor = MetaViewColors::BGColor();
  for (const auto& part : std::vector<std::shared_ptr<ui::View>>{peopleMetaView, empName, department,
                                                                 designation, inOutStatus}) {
    if (part) part->setBackgroundColor(headerColor);
  }
  const auto theme = ThemeService::sharedInstance().theme();
  // A missing text hides the label, while an empty one leaves it visible but blank. The colour is
  // set in both cases.
  const auto line = [&](const std::shared_ptr<ui::Label>& label, const ui::Color& color,
                        const std::optional<std::string>& text) {
    if (!label) return;
    label->setTextColor(color);
    if (text) label->setText(*text);
    label->setHidden(!text);
  };
  line(empName, theme->titleColor(), name);
  if (name && quickActionView) quickActionView->empName = *name;
  line(designation, theme->subTitleColor(),
       vauleFor(pairs, CallOutFields(CallOutFields::designation).description()));
  line(department, theme->subTitleColor(),
       vauleFor(pairs, CallOutFields(CallOutFields::departmentName).description()));
  // With neither line to show, the stack shrinks to zero size at its origin instead of holding 48
  // points of empty space.
  if (designation && department && designation->isHidden() && department->isHidden() &&
      desigAndDepStackView) {
    desigAndDepStackView->setFrame({desigAndDepStackView->frame().origin, {0, 0}});
  }
}

// The first source present wins: photo address, letters, named image, Salix icon, Helpa icon, then
// the no-user image. A photo field ends the choice as soon as it is found, without looking at the
// others.
void UserDetailsCalloutViewController::configureProfileImageView() {
  const auto pairs = callOutResult_ ? callOutResult_->keyValuepair : std::vector<DataLabelAndValue>{};
  if (const auto photo = vauleFor(pairs, CallOutFields(CallOutFields::photoURL).description())) {
    setLoadPhotoFromURL(*photo);
    return;
  }
  if (letterImageName) {
    performUIUpdatesOnMain([weak = weakSelf()] {
      if (const auto self = weak.lock()) self->showLetters();
    });
    return;
  }
  // The scene's image view gives 100 here; the constant is used when there is no image view. The
  // no-user image at the end takes the constant regardless, and is the only one drawn without
  // padding.
  const double side = peopleImageView ? peopleImageView->frame().width() : kNoUserImageSide;
  if (profileImageName) {
    showImage(ui::Image::named(*profileImageName, KeloSearchKit::frameworkBundle()),
              ColorConstants::ResultVC::ResultCell::ImageView::BackgroundColor(), true, side);
  } else if (salixResult) {
    showImage(ResultIconUtils::getIconForSalixResult(*salixResult), ui::Color::white(), true, side);
  } else if (helpaResult) {
    showImage(KSHSVAndRGBColorConverter::sharedInstance().getColorConvertedHSVImageFor(
                  static_cast<int>(helpaResult->getModuleID())),
              ui::Color::white(), true, side);
  } else {
    showImage(ui::Image::named(kNoUserImageName, KeloSearchKit::frameworkBundle()), ui::Color::white(), false,
              kNoUserImageSide);
  }
}

void UserDetailsCalloutViewController::showImage(std::shared_ptr<const ui::Image> image,
                                                 const ui::Color& background, bool padded, double side) {
  if (!peopleImageView) return;
  // The circle is laid over the image view as a subview, leaving that view's own image untouched.
  // A padded image is redrawn with a 10-point inset first, which keeps its corners further from
  // the round edge.
  auto circle = createCircularImageViewWithInset(image, background, std::nullopt, kImageInset, side, side);
  maskCircle(*circle, padded ? ui::Image::drawnWithInset(image, kImageInset) : image);
  peopleImageView->addSubview(circle);
}

void UserDetailsCalloutViewController::showLetters() {
  const auto letters = profileImageLabel.lock();
  // The photo view is hidden even when the letters label is gone, since both occupy the same
  // place.
  if (peopleImageView) peopleImageView->setHidden(true);
  if (!letters) return;
  letters->setHidden(false);
  // The fallback text covers letterImageName being cleared between the check that chose letters
  // and this later call.
  letters->setText(letterImageName.value_or(kNoLetters));
  letters->setFont(letters->font().withSize(kLettersFontSize));
  if (const auto config = KeloSearchKit::sharedInstance()->searchKitConfig()) {
    letters->setTextColor(config->getSearchKitThemeColor());
  }
  // Half the width makes the square label a circle: 100 wide gives a radius of 50. Without
  // masksToBounds the white background could show outside the curve.
  letters->layer().cornerRadius = letters->frame().width() / 2;
  letters->layer().masksToBounds = true;
  letters->setBackgroundColor(ui::Color::white());
  letters->layer().borderWidth = kLetterBorderWidth;
  letters->layer().borderColor = adjust(MetaViewColors::BGColor(), kLetterBorderDarkening);
}

// Connects the table to dataDictionary. A derived card calls this when its rows should show; until
// then the table has no data source from this class. Registering the cell again under the same
// name just replaces the earlier registration.
void UserDetailsCalloutViewController::showRowsTable() {
  if (const auto nib = ui::Nib::named(kRowCellName)) empDetailsTableView->registerNib(*nib, kRowCellName);
  empDetailsTableView->setDelegate(sharedAs<UserDetailsCalloutViewController>());
  empDetailsTableView->setDataSource(sharedAs<UserDetailsCalloutViewController>());
}

int UserDetailsCalloutViewController::numberOfRows(ui::TableView&, int) {
  // The section is ignored, as the rows form a single one.
  return static_cast<int>(dataDictionary.size());
}

std::shared_ptr<ui::TableViewCell> UserDetailsCalloutViewController::cellForRow(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
  const auto cell = std::dynamic_pointer_cast<KeyValueTableViewCell>(
      tableView.dequeueReusableCell(kRowCellName, indexPath));
  const auto row = static_cast<std::size_t>(indexPath.row);
  // The sign is tested apart from the size because the cast turns a negative row into a huge
  // index. A bad row or another cell type gives a plain blank cell instead of reading past the
  // list.
  if (!cell || indexPath.row < 0 || row >= dataDictionary.size())
    return std::make_shared<ui::TableViewCell>();
  cell->setKeyValue(dataDictionary[row]);
  cell->peoplePKId = peoplePKID;
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::none);
  return cell;
}

double UserDetailsCalloutViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
  // Rows size themselves to their content, so long values can wrap; the estimate below stands in
  // until a row has been measured.
  return ui::TableView::kAutomaticDimension;
}

double UserDetailsCalloutViewController::estimatedHeightForRow(ui::TableView&, const ui::IndexPath&) {
  return kEstimatedRowHeight;
}

}  // namespace searchkit
