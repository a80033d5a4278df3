/*
 * Checks what the download screen shows and the two ways it closes: the completion notification
 * and a fifteen-second timer. The fixture builds a navigation stack with a host below and the
 * screen on top. The closing tests move time or post the notification, then drain the main queue
 * before they look at the stack. Whichever event comes first has to close the screen, and the
 * other must then change nothing.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "search_ui/AppViewControllerInfo.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Settings/CircularProgressBar.h"
#include "search_ui/Views/KSLabel.h"
#include "search_ui/WidgetData/WidgetDataDownloaderVC.h"
#include "tests/search_ui/SearchKitFixture.h"

namespace searchkittest {
namespace {

using searchkit::WidgetDataDownloaderVC;
using std::chrono::seconds;

// The download screen pushed over a host screen the facade knows.
class DownloadScreenTest : public SearchKitFixture {
 protected:
  // The host goes on the stack first, so closing the screen leaves just the host. The view is
  // loaded by hand because no window is shown here.
  DownloadScreenTest() {
    navigation->pushViewController(host, false);
    searchkit::KeloSearchKit::sharedInstance()->setRootViewController(host, nullptr);
    navigation->pushViewController(screen, false);
    screen->loadViewIfNeeded();
  }

  static void downloadEnded() { platform::NotificationCenter::defaultCenter().post("widgetdatadownloadcomplete"); }

  std::shared_ptr<platform::ui::NavigationController> navigation = std::make_shared<platform::ui::NavigationController>();
  std::shared_ptr<platform::ui::ViewController> host = std::make_shared<platform::ui::ViewController>();
  std::shared_ptr<WidgetDataDownloaderVC> screen = WidgetDataDownloaderVC::vcInstanceFromStoryboard();
};

TEST_F(DownloadScreenTest, HoldsTheUserWithItsTextsAndRing) {
  EXPECT_EQ(screen->downloadingDataLabel()->text(), "Downloading Data");
  EXPECT_EQ(screen->fetchingFromServerMsgLabel()->text(),
            "Please wait while the account related data is being downloaded.");
  EXPECT_TRUE(screen->circularProgressbar());
  EXPECT_FALSE(screen->view()->isUserInteractionEnabled());
  EXPECT_TRUE(navigation->isNavigationBarHidden());
  EXPECT_FALSE(screen->isLightStatusBar());
}

TEST_F(DownloadScreenTest, TheEndAtThreeSecondsClosesItAndTheTimerThenDoesNothing) {
  advance(seconds(3));
  downloadEnded();
  drainMain();
  EXPECT_EQ(navigation->viewControllers(), (std::vector<std::shared_ptr<platform::ui::ViewController>>{host}));
  EXPECT_FALSE(navigation->isNavigationBarHidden());
  // 3 + 12 seconds reaches the fifteen-second mark, the moment a timer that was still running
  // would fire.
  advance(seconds(12));
  drainMain();
  EXPECT_EQ(navigation->topViewController(), host) << "the host is not popped by the timer";
}

TEST_F(DownloadScreenTest, FifteenSecondsCloseItAndALaterEndIsNotHeard) {
  // 14 seconds and then 1 more test both sides of the limit: still open at 14, closed at 15.
  advance(seconds(14));
  drainMain();
  EXPECT_EQ(navigation->topViewController(), screen);
  advance(seconds(1));
  drainMain();
  EXPECT_EQ(navigation->topViewController(), host);
  // With two controllers on the stack, a late notification that still popped one would show as a
  // count of 1.
  navigation->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
  downloadEnded();
  drainMain();
  EXPECT_EQ(navigation->viewControllers().size(), 2U);
}

// A screen pushed above the download screen stays; only the download screen goes.
TEST_F(DownloadScreenTest, TheCloseRemovesOnlyThisScreen) {
  const auto above = std::make_shared<platform::ui::ViewController>();
  navigation->pushViewController(above, false);
  downloadEnded();
  drainMain();
  EXPECT_EQ(navigation->viewControllers(), (std::vector<std::shared_ptr<platform::ui::ViewController>>{host, above}));
}

}  // namespace
}  // namespace searchkittest
