/*
 * Covers the host's screen while a download runs, then takes itself down again. Loading builds the
 * ring and two labels, starts listening for the completion notification, blocks input and starts a
 * timer. Notification and timer both lead to widgetDataDownloaded, which edits the host's
 * navigation stack on the main queue. Once one of them has removed the screen, the other finds
 * nothing to remove and leaves the stack and the bar alone.
 */
#include "search_ui/WidgetData/WidgetDataDownloaderVC.h"

#include <algorithm>
#include <chrono>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SystemVersion.h"
#include "search_ui/Constants/SearchKitConstants.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Settings/CircularProgressBar.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Views/KSLabel.h"

namespace searchkit {
namespace {

constexpr auto kLongestWait = std::chrono::seconds(15);
constexpr int kStatusBarFollowsSystem = 13;
constexpr double kRingSide = 100;
constexpr double kRingTop = 120;

}  // namespace

std::shared_ptr<WidgetDataDownloaderVC> WidgetDataDownloaderVC::vcInstanceFromStoryboard() {
  return std::make_shared<WidgetDataDownloaderVC>();
}

void WidgetDataDownloaderVC::loadView() {
  KSViewController::loadView();
  const double width = view()->bounds().width();
  // Centres the ring across the view: at a width of 390, x is (390 - 100) / 2 = 145. The width is
  // read once, so a later resize does not move the ring.
  const auto ring = CircularProgressBar::make({(width - kRingSide) / 2, kRingTop, kRingSide, kRingSide});
  const auto header = KSLabel::make<KSHeaderLabel>();
  const auto subtitle = KSLabel::make<KSSubtitleLabel>();
  // The subviews must be added here: the members set below are weak, and the local pointers end
  // with this method.
  view()->addSubview(ring);
  view()->addSubview(header);
  view()->addSubview(subtitle);
  circularProgressbar_ = ring;
  downloadingDataLabel_ = header;
  fetchingFromServerMsgLabel_ = subtitle;
}

void WidgetDataDownloaderVC::viewDidLoad() {
  KSViewController::viewDidLoad();
  view()->setBackgroundColor(ThemeService::sharedInstance().theme()->viewBackGroundColor());
  if (const auto label = downloadingDataLabel()) label->setText(kDownloadingText);
  if (const auto label = fetchingFromServerMsgLabel()) label->setText(kPleaseWaitText);
  configureNotifications();
  setIsLightStatusBar(false);
  const auto navigation = navigationController();
  if (navigation && !platform::ui::SystemVersion::isAtLeast(kStatusBarFollowsSystem)) {
    navigation->navigationBar()->setBarStyle(platform::ui::NavigationBar::BarStyle::standard);
  }
  view()->setUserInteractionEnabled(false);
  // Nothing leads away while the download blocks: neither the bar nor its back button.
  navigationItem().setHidesBackButton(true);
  if (navigation) navigation->setNavigationBarHidden(true, false);
  // The timer is the way out when no notification comes, since input is blocked and the back
  // button hidden. It holds the screen weakly, so a screen already closed is not kept alive until
  // the timer fires.
  platform::DispatchQueue::main()->asyncAfter(
      kLongestWait, [weak = std::weak_ptr<WidgetDataDownloaderVC>(sharedAs<WidgetDataDownloaderVC>())] {
        if (const auto self = weak.lock()) self->widgetDataDownloaded();
      });
}

void WidgetDataDownloaderVC::configureNotifications() {
  // The notification's content is ignored, so a failed download closes the screen just as a
  // successful one does.
  downloadObservation_ = platform::NotificationCenter::defaultCenter().addObserver(
      SearchKitConstants::CustomNotificationNames::WidgetDataDownloadComplete, nullptr,
      [weak = std::weak_ptr<WidgetDataDownloaderVC>(sharedAs<WidgetDataDownloaderVC>())](const platform::Notification&) {
        if (const auto self = weak.lock()) self->widgetDataDownloaded();
      });
}

void WidgetDataDownloaderVC::widgetDataDownloaded() {
  // Stops a second notification from queuing another removal. The timer is not cancelled, so this
  // method can still run again.
  downloadObservation_.invalidate();
  performUIUpdatesOnMain([weak = std::weak_ptr<WidgetDataDownloaderVC>(sharedAs<WidgetDataDownloaderVC>())] {
    const auto self = weak.lock();
    const auto host = KeloSearchKit::sharedInstance()->appViewController();
    const auto navigation = host ? host->navigationController() : nullptr;
    if (!self || !navigation) return;
    auto stack = navigation->viewControllers();
    const auto found = std::find(stack.begin(), stack.end(), self);
    // Leaving before the bar is touched keeps a late timer from showing a bar that another screen
    // has hidden since.
    if (found == stack.end()) return;
    // Done before the stack changes, while this screen is still on it and can reach its navigation
    // controller.
    if (const auto own = self->navigationController()) own->setNavigationBarHidden(false, false);
    // This screen only: a screen pushed above it stays.
    stack.erase(found);
    navigation->setViewControllers(stack, false);
  });
}

}  // namespace searchkit
