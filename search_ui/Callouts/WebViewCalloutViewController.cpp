/*
 * Builds the callout screen in code and moves it between loading, loaded and failed. loadView()
 * creates the views, viewDidLoad() styles them and raises the loading cover, and viewWillAppear()
 * subscribes to the loader, whose notifications end in reloadTableView() or showError(). Those two
 * set isResultLoaded or isErrorOcuured on the main queue and then reload the table, whose data
 * source reads the flags. Blocks handed to the main queue hold the screen weakly, so pending work
 * does not keep a closed screen alive. On iPad the side margins follow orientation and the split
 * view's state through two constraints.
 */
#include "search_ui/Callouts/WebViewCalloutViewController.h"

#include <algorithm>

#include "platform/device/DeviceProfile.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SplitViewController.h"
#include "search_ui/Callouts/AttachmentImageView.h"
#include "search_ui/Callouts/CalloutLoaderObservation.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchResults/SearchResultErrorType.h"
#include "search_ui/SearchResults/TableViewHelper.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/ApplicationExtensions.h"
#include "search_ui/Utils/ButtonExtensions.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/LabelExtensions.h"
#include "search_ui/Utils/SearchKitLogger.h"
#include "search_ui/Utils/ViewExtensions.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kHeaderStripHeight = 64;
// Added to the strip's frame on iPad, which takes it from 64 to 144.
constexpr double kPadHeaderExtraHeight = 80;
constexpr double kSeparatorInsetTop = 50;
constexpr double kHeaderLabelCornerRadius = 6;
constexpr int kHeaderLabelLines = 3;
constexpr double kHeaderLineSpacing = 2;
// Margins of the content, as parts of the width: landscape, and portrait outside a split view.
constexpr double kLandscapeMargin = 0.125;
constexpr double kPortraitMargin = 0.05;
constexpr const char* kRetryLog = "Retry loading the web view";

// Orientations other than the two landscape ones, such as lying flat, count as portrait for the
// margins.
bool isLandscape() {
  const auto orientation = platform::device::DeviceProfile::current().orientation;
  return orientation == platform::device::DeviceOrientation::landscapeLeft ||
         orientation == platform::device::DeviceOrientation::landscapeRight;
}

// Creates a view, adds it on top of the parent's existing subviews and returns it. The frame is in
// the parent's coordinates, and the order of calls in loadView() is therefore also the stacking
// order.
template <class Kind>
std::shared_ptr<Kind> placed(const std::shared_ptr<ui::View>& parent, ui::Rect frame) {
  auto view = std::make_shared<Kind>(frame);
  parent->addSubview(view);
  return view;
}

}  // namespace

// The 500 stands until viewDidLoad() replaces the whole map with the start height of 350.
WebViewCalloutViewController::WebViewCalloutViewController() : contentHeights{{kBodyRow, 500}} {}

// The scene: a header strip with the subject and the attachments button, separators, the table
// in a content area whose side margins two constraints hold, the loading cover with its spinner,
// and the hidden error block. The content starts under the navigation bar, which the screen always
// shows opaque: nothing of the strip lies beneath it.
void WebViewCalloutViewController::loadView() {
  BaseWebViewCalloutViewController::loadView();
  const auto root = view();
  const auto rootBounds = root->bounds();
  const double barHeight = ui::NavigationBar::kHeight;

  // The height is clamped at zero so that a root view shorter than the navigation bar does not
  // give a negative size.
  auto content = placed<ui::View>(root, {{rootBounds.minX(), rootBounds.minY() + barHeight},
                                         {rootBounds.width(), std::max(0.0, rootBounds.height() - barHeight)}});
  const auto bounds = content->bounds();
  const double width = bounds.width();
  auto leading = content->leadingAnchor().constraintEqualTo(root->leadingAnchor());
  auto trailing = content->trailingAnchor().constraintEqualTo(root->trailingAnchor());
  ui::LayoutConstraint::activate({leading, trailing});
  // These members are weak references, so setSideMargins() has to lock each one before using it.
  contentStackViewLeadingContraint = leading;
  contentStackViewTrainlingContraint = trailing;

  headerLabelContainerView = placed<ui::View>(content, {{0, 0}, {width, kHeaderStripHeight}});
  // The label ends at width - 48 and the button begins at width - 44, which leaves a gap of 4
  // between them.
  headerLabel = KSHeaderLabel::make<KSHeaderLabel>({{16, 8}, {width - 64, kHeaderStripHeight - 16}});
  headerLabelContainerView->addSubview(headerLabel);
  attachmentButton = placed<ui::Button>(headerLabelContainerView, {{width - 44, 10}, {44, 44}});
  attachmentButton->setAccessibilityIdentifier("attachmentButton");
  attachmentButton->setImage(ui::Image::named(AttachmentImageView::kImageName, KeloSearchKit::frameworkBundle()));
  separator1 = placed<ui::View>(content, {{0, kHeaderStripHeight}, {width, 1}});
  // The table fills the space between the two separators. In a content area 700 high it starts at
  // 65 and is 634 high, so it ends at 699, exactly where the second one-point separator is placed.
  tableView->setFrame({{0, kHeaderStripHeight + 1}, {width, bounds.height() - kHeaderStripHeight - 2}});
  content->addSubview(tableView);
  separator2 = placed<ui::View>(content, {{0, bounds.height() - 1}, {width, 1}});

  errorMessageContainerView = placed<ui::View>(content, tableView->frame());
  errorMessage = placed<ui::Label>(errorMessageContainerView, {{16, 16}, {width - 32, 60}});
  retryButton = placed<ui::Button>(errorMessageContainerView, {{16, 84}, {width - 32, 44}});
  retryButton->setTitle("Retry", ui::ControlState::normal);
  retryButton->addTarget(std::static_pointer_cast<WebViewCalloutViewController>(shared_from_this()),
                         &WebViewCalloutViewController::didPressRetry, ui::ControlEvent::touchUpInside);

  // The cover is a child of the root and not of the content area, so it spans the full width
  // whatever the side margins are.
  KOSActivityContainerView = placed<ui::View>(root, rootBounds);
  KOSActivityView = KOSActivityIndicatorView::make({{0, 0}, KOSActivityIndicatorView::DEFAULT_SIZE},
                                                   KOSActivityContainerView);

  registerOutlet("KOSActivityView", KOSActivityView);
  registerOutlet("KOSActivityContainerView", KOSActivityContainerView);
  registerOutlet("errorMessageContainerView", errorMessageContainerView);
  registerOutlet("headerLabelContainerView", headerLabelContainerView);
  registerOutlet("separator2", separator2);
  registerOutlet("separator1", separator1);
  registerOutlet("tableView", tableView);
  registerOutlet("headerLabel", headerLabel);
  registerOutlet("errorMessage", errorMessage);
  registerOutlet("retryButton", retryButton);
  registerOutlet("attachmentButton", attachmentButton);
}

void WebViewCalloutViewController::viewDidLoad() {
  BaseWebViewCalloutViewController::viewDidLoad();
  const auto split = splitViewController();
  // Outside a split view this clears the left button.
  navigationItem().setLeftBarButtonItem(split ? split->displayModeButtonItem() : nullptr);
  navigationItem().setLeftItemsSupplementBackButton(true);
  const bool pad = isPad();
  if (pad) updateLeftRightPadding(view()->bounds().size);
  // Replaces the map instead of changing one entry, so a header height recorded earlier is dropped
  // as well and availableBodyHeight() falls back to its default until a new one is stored.
  contentHeights = {{kBodyRow, kBodyRowStartHeight}};
  performUIUpdatesOnMain([weak = weakSelf()] {
    if (const auto self = weak.lock()) self->showLoadingView();
  });

  tableView->setAllowsSelection(false);
  tableView->setShowsVerticalScrollIndicator(false);
  tableView->setShowsHorizontalScrollIndicator(false);
  tableView->setSeparatorInset({kSeparatorInsetTop, 0, 0, 0});
  tableView->setSeparatorStyle(ui::TableViewSeparatorStyle::none);
  const auto separatorColor = ColorConstants::Components::SeparatorLine::BackgroundColor();
  separator1->setBackgroundColor(separatorColor);
  separator2->setBackgroundColor(separatorColor);

  const auto theme = ThemeService::sharedInstance().theme();
  if (pad) {
    if (split)
      split->setDelegate(std::dynamic_pointer_cast<ui::SplitViewControllerDelegate>(shared_from_this()));
    tableView->setDirectionalLockEnabled(true);
    tableView->setAlwaysBounceVertical(false);
    const auto descriptor = headerLabel->font().fontDescriptor();
    // A font family may have no bold variant; the label then keeps the font it has. The point size
    // is passed on so that only the weight changes.
    if (const auto bold = descriptor.withSymbolicTraits({.bold = true})) {
      headerLabel->setFont(ui::Font::withDescriptor(*bold, descriptor.pointSize()));
    }
    auto frame = headerLabelContainerView->frame();
    frame.size.height += kPadHeaderExtraHeight;
    headerLabelContainerView->setFrame(frame);
    setSideMargins(0);
    tableView->setContentMode(ui::ContentMode::scaleAspectFill);
    shadow(*tableView, true);
    shadow(*headerLabelContainerView, true);
    view()->setBackgroundColor(theme->viewBackGroundColor());
  }

  const auto headerColor = ColorConstants::CalloutVC::HeaderView::BackgroundColor();
  KOSActivityContainerView->setBackgroundColor(headerColor);
  tableView->setBackgroundColor(theme->viewBackGroundColor());

  headerLabel->setText(calloutVCData ? calloutVCData->subject : std::nullopt);
  setLineSpacing(*headerLabel, kHeaderLineSpacing, 0);
  headerLabel->enableTextCopy();
  headerLabel->setNumberOfLines(kHeaderLabelLines);
  headerLabel->setBackgroundColor(headerColor);
  headerLabelContainerView->setBackgroundColor(headerColor);

  // A missing loader and an unknown attachment flag are both treated as no attachments, which
  // hides the button.
  if (calloutVCData && calloutVCData->hasAttachment.value_or(false)) {
    attachmentButton->setHidden(false);
    changeTintColor(*attachmentButton, theme->searchKitThemeColor(), ui::ControlState::normal);
    attachmentButton->addTarget(std::static_pointer_cast<WebViewCalloutViewController>(shared_from_this()),
                                &WebViewCalloutViewController::didAttachPressed,
                                ui::ControlEvent::touchUpInside);
  } else {
    attachmentButton->setHidden(true);
  }

  headerLabel->layer().cornerRadius = kHeaderLabelCornerRadius;
  // The corner radius alone does not clip the label's contents; masking does.
  headerLabel->layer().masksToBounds = true;
  errorMessage->setHidden(true);
  retryButton->setHidden(true);
  retryButton->setEnabled(true);
}

void WebViewCalloutViewController::viewWillAppear(bool animated) {
  BaseWebViewCalloutViewController::viewWillAppear(animated);
  // Turns a member function into a notification callback. The call through the member pointer is
  // still virtual, so a subclass that overrides one of the three handlers gets its own version
  // run, and a notification arriving after the screen is gone does nothing.
  const auto on = [weak = weakSelf()](Handler handler) {
    return [weak, handler](const platform::Notification& notification) {
      if (const auto self = weak.lock()) ((*self).*handler)(notification);
    };
  };
  // The flag is true while neither outcome has been recorded, so it tells the helper whether this
  // screen is still waiting. The tokens go into observations_, which lives as long as the screen.
  observeCalloutLoader(calloutVCData.get(),
                       {on(&WebViewCalloutViewController::reloadTableView),
                        on(&WebViewCalloutViewController::showErrorMessageView),
                        on(&WebViewCalloutViewController::showNoInterNetError)},
                       !isResultLoaded && !isErrorOcuured, observations_);
  if (const auto navigation = navigationController()) {
    navigation->setNavigationBarHidden(false, animated);
    // loadView() starts the content below the bar, so the bar has to stay opaque and visible for
    // that layout to hold.
    navigation->navigationBar()->setTranslucent(false);
  }
}

void WebViewCalloutViewController::viewWillTransition(
    ui::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) {
  BaseWebViewCalloutViewController::viewWillTransition(size, coordinator);
  // The new size is passed on because the view's own bounds may still be the old ones at this
  // point.
  if (isPad()) updateLeftRightPadding(size);
}

// Runs on the thread that posted the notification, so the flag and the table are touched inside
// the main-queue block alone. The flag must be set before reloadData(), since the data source
// reads it to decide whether there is a section. isErrorOcuured is not cleared here;
// retryForCalloutRequest() does that before it asks the loader again.
void WebViewCalloutViewController::reloadTableView(const platform::Notification&) {
  performUIUpdatesOnMain([weak = weakSelf()] {
    const auto self = weak.lock();
    if (!self) return;
    performUIUpdatesOnMain([weak] {
      if (const auto screen = weak.lock()) screen->hideLoadingView();
    });
    self->isResultLoaded = true;
    self->tableView->reloadData();
  });
}

void WebViewCalloutViewController::showErrorMessageView(const platform::Notification&) {
  showError(SearchResultErrorType::unKnown);
}

void WebViewCalloutViewController::showNoInterNetError(const platform::Notification&) {
  showError(SearchResultErrorType::noInterNet);
}

// Needs the screen to be owned by a shared_ptr already, so it must not be called from the
// constructor.
std::weak_ptr<WebViewCalloutViewController> WebViewCalloutViewController::weakSelf() {
  return std::static_pointer_cast<WebViewCalloutViewController>(shared_from_this());
}

// Both failure handlers end here. The error flag goes up before reloadData() so that the table
// drops its rows, and the table itself is shown again because it carries the error view as its
// background. The old background is cleared before the new error is put in, so repeated failures
// do not pile up. isResultLoaded is left as it is, since the error flag takes precedence.
void WebViewCalloutViewController::showError(SearchResultErrorType errorType) {
  performUIUpdatesOnMain([weak = weakSelf(), errorType] {
    const auto self = weak.lock();
    if (!self) return;
    self->isErrorOcuured = true;
    performUIUpdatesOnMain([weak] {
      if (const auto screen = weak.lock()) screen->hideLoadingView();
    });
    self->tableView->setHidden(false);
    self->tableView->reloadData();
    self->errorMessageContainerView->setHidden(true);
    TableViewHelper::clearBackGroundView(self->tableView);
    TableViewHelper::SearchResultError(self, errorType);
    self->tableView->setSeparatorStyle(ui::TableViewSeparatorStyle::none);
    self->KOSActivityContainerView->setHidden(true);
  });
}

void WebViewCalloutViewController::retryForCalloutRequest() {
  // Both flags are reset before the request goes out, so the reset cannot wipe the outcome of the
  // new attempt. The reload then empties the table.
  isErrorOcuured = false;
  isResultLoaded = false;
  tableView->reloadData();
  performUIUpdatesOnMain([weak = weakSelf()] {
    if (const auto self = weak.lock()) self->showLoadingView();
  });
  if (calloutVCData) calloutVCData->sendCalloutDataRequest();
  tableView->setBackgroundView(nullptr);
}

void WebViewCalloutViewController::showLoadingView() {
  tableView->setHidden(true);
  errorMessageContainerView->setHidden(true);
  KOSActivityContainerView->setHidden(false);
  // Raises the cover above the content. With the root layer at 0 it sits at 1 while loading, and
  // hideLoadingView() moves it to -1.
  KOSActivityContainerView->layer().zPosition = view()->layer().zPosition + 1;
  KOSActivityView->startAnimating();
}

void WebViewCalloutViewController::hideLoadingView() {
  KOSActivityView->stopAnimating();
  tableView->setHidden(false);
  errorMessageContainerView->setHidden(true);
  KOSActivityContainerView->setHidden(true);
  KOSActivityContainerView->layer().zPosition = view()->layer().zPosition - 1;
}

// Picks the margin in order: landscape, then split view, then plain portrait. A width of 1024 in
// landscape gives 128 on each side, a width of 800 in portrait gives 40, and portrait inside a
// split view gives 0. The width is captured at the call, but the orientation is read when the
// block runs.
void WebViewCalloutViewController::updateLeftRightPadding(ui::Size size) {
  if (!isPad()) return;
  performUIUpdatesOnMain([weak = weakSelf(), width = size.width] {
    const auto self = weak.lock();
    if (!self) return;
    if (isLandscape()) {
      self->setSideMargins(kLandscapeMargin * width);
    } else if (self->splitViewController()) {
      self->setSideMargins(0);
    } else {
      self->setSideMargins(kPortraitMargin * width);
    }
  });
}

void WebViewCalloutViewController::willChangeTo(ui::SplitViewController& splitViewController,
                                                ui::SplitViewDisplayMode displayMode) {
  if (!isPad()) return;
  const auto& columns = splitViewController.viewControllers();
  if (const auto primary =
          columns.empty() ? nullptr : std::dynamic_pointer_cast<ui::NavigationController>(columns[0])) {
    primary->setTitle(kSplitPrimaryTitle);
  }
  // With the primary column hidden the content has the full width to itself, so it gets margins in
  // portrait too, unlike in updateLeftRightPadding(). The left button is left untouched on this
  // path.
  if (displayMode == ui::SplitViewDisplayMode::primaryHidden) {
    setSideMargins((isLandscape() ? kLandscapeMargin : kPortraitMargin) * view()->bounds().width());
    return;
  }
  navigationItem().setLeftBarButtonItem(splitViewController.displayModeButtonItem());
  setSideMargins(0);
}

void WebViewCalloutViewController::setSideMargins(double leading) {
  if (const auto constraint = contentStackViewLeadingContraint.lock()) constraint->setConstant(leading);
  // The trailing constant is negative because a positive one would push the edge outwards. A
  // margin of 128 in a view 1024 wide leaves 768 for the content.
  if (const auto constraint = contentStackViewTrainlingContraint.lock()) constraint->setConstant(-leading);
}

// With a table 634 high and a recorded header of 90 this gives 544; with no record the default of
// 100 gives 534. The value depends on the header cell having stored its height first.
double WebViewCalloutViewController::availableBodyHeight() const {
  const auto header = contentHeights.find(platform::ui::IndexPath{0, 0});
  return tableView->frame().height() -
         (header != contentHeights.end() ? header->second : kDefaultHeaderHeight);
}

void WebViewCalloutViewController::didAttachPressed() {
  tableView->scrollToRow(kFirstAttachmentRow, ui::TableViewScrollPosition::top, true);
}

void WebViewCalloutViewController::didPressBack() {
  // Pops the host application's navigation stack, not the one this screen may sit in. Without a
  // host or a navigation controller nothing happens.
  const auto host = KeloSearchKit::sharedInstance()->appViewController();
  if (const auto navigation = host ? host->navigationController() : nullptr)
    navigation->popViewController(true);
}

void WebViewCalloutViewController::didPressRetry() { SearchKitLogger::warningLog(kRetryLog); }

}  // namespace searchkit
