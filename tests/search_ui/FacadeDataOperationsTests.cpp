/*
 * Covers the data side of the kit: starting syncs, the texts and flags about the last sync, result
 * highlighting, and the download screen. The fixture signs in account 1001 and puts a host on a
 * navigation stack; the tests then set preferences or the downloader's static flags and ask the
 * kit. No test here pumps the main queue itself, so what is checked is the state right after each
 * call. Preferences are stored per user, which is why the same 1001 recurs in the setters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "search_ui/KOSAuthAdapter.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/UserPrefManager.h"
#include "search_ui/WidgetData/WidgetDataDownloader.h"
#include "search_ui/WidgetData/WidgetDataDownloaderVC.h"
#include "tests/search_ui/SearchKitFixture.h"
#include "tests/search_ui/SignedInHost.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::KeloSearchKit;
using searchkit::WidgetDataDownloader;

class FacadeDataOperationsTest : public SearchKitFixture {
 protected:
  FacadeDataOperationsTest() {
    auto config = std::make_shared<searchkit::SearchKitConfig>();
    config->setAuthAdapter(std::make_shared<SignedInAdapter>("1001"));
    kit->initialize(config, searchkit::SearchKitBuildType::unspecified);
    // The tests pass only the host to the kit, so the host has to be on this stack for a download
    // screen to land where it is counted.
    navigation->pushViewController(host, false);
  }

  std::size_t downloadScreensOnTheStack() const {
    std::size_t count = 0;
    // Counts by dynamic type, so the host itself adds nothing and an empty result is 0.
    for (const auto& shown : navigation->viewControllers()) {
      if (std::dynamic_pointer_cast<searchkit::WidgetDataDownloaderVC>(shown)) ++count;
    }
    return count;
  }

  // Member initializers run before the constructor body, which already uses the kit, the
  // navigation and the host.
  std::shared_ptr<KeloSearchKit> kit = KeloSearchKit::sharedInstance();
  std::shared_ptr<ui::NavigationController> navigation = std::make_shared<ui::NavigationController>();
  std::shared_ptr<ui::ViewController> host = std::make_shared<ui::ViewController>();
};

TEST_F(FacadeDataOperationsTest, SyncStartsAreRefusedWhileOneRuns) {
  EXPECT_TRUE(KeloSearchKit::startWidgetSyncing());
  // The second call comes with no pumping in between, so it meets the sync that the first one
  // started.
  EXPECT_FALSE(KeloSearchKit::startWidgetSyncing());
  EXPECT_TRUE(KeloSearchKit::isWidgetDataSyncInProgress());
  // Contacts have an in-progress state of their own: this start succeeds although a widget sync is
  // running.
  EXPECT_TRUE(KeloSearchKit::startContactSyncing());
  EXPECT_FALSE(KeloSearchKit::startContactSyncing());
}

TEST_F(FacadeDataOperationsTest, LastSyncTextsSayNotAvailableUntilASync) {
  EXPECT_EQ(kit->getLastWidgetSyncedTime(), "Not Available");
  EXPECT_EQ(kit->getLastContactsSyncedTime(), "Not Available");
  // Stamped for the signed-in account. Only the widget text may change, and the completion flag
  // stays false because it is a separate preference.
  searchkit::UserPrefManager::setLastWidgetDataSyncTime(clock->nowMilliseconds(), 1001);
  EXPECT_NE(kit->getLastWidgetSyncedTime(), "Not Available");
  EXPECT_EQ(kit->getLastContactsSyncedTime(), "Not Available");
  EXPECT_FALSE(kit->isAllWidgetDataDownloadCompleted());
  searchkit::UserPrefManager::setWidgetDataDownloadCompleted(1001);
  EXPECT_TRUE(kit->isAllWidgetDataDownloadCompleted());
  EXPECT_EQ(KeloSearchKit::widgetDataDownloadCompletionNotificationName(), "widgetdatadownloadcomplete");
  EXPECT_EQ(KeloSearchKit::contactsDownloadCompletionNotificationName(), "contactsdownloadcomplete");
}

TEST_F(FacadeDataOperationsTest, HighlightingFollowsTheUsersSettingWhenFirstRead) {
  // Must be stored before the first read, since the kit holds on to the value it reads then; the
  // later change to true in the preferences is not seen, while the kit's own setter takes effect
  // at once.
  searchkit::UserPrefManager::setResultHighlightingEnabled(false, 1001);
  EXPECT_FALSE(kit->resultsHighlightingEnabled());
  searchkit::UserPrefManager::setResultHighlightingEnabled(true, 1001);
  EXPECT_FALSE(kit->resultsHighlightingEnabled()) << "kept from the first read";
  kit->setResultsHighlightingEnabled(true);
  EXPECT_TRUE(kit->resultsHighlightingEnabled());
  EXPECT_TRUE(searchkit::UserPrefManager::isResultHighlightingEnabled(2002)) << "on until a user sets it";
}

// The download screen: how many are on the host's stack, and what is left of a forced sync, after
// the query bar has asked `asks` times.

struct DownloadScreenCase {
  // One row of the table. screensShown and forcePending are the state after the last ask, not
  // after each one.
  const char* name;
  bool forced;
  bool downloadRunning;
  int asks;
  std::size_t screensShown;
  bool forcePending;
};

class FacadeDownloadScreenTable : public FacadeDataOperationsTest,
                                  public ::testing::WithParamInterface<DownloadScreenCase> {};

TEST_P(FacadeDownloadScreenTable, ShowsOneScreenAndStartsNoSecondDownload) {
  const auto& row = GetParam();
  // The user's data is fresh: only a force makes a download due.
  searchkit::UserPrefManager::setLastWidgetDataSyncTime(clock->nowMilliseconds(), 1001);
  searchkit::UserPrefManager::setWidgetDataDownloadCompleted(1001);
  if (row.forced) KeloSearchKit::setForceWidgetSync();
  // Sets the flag by hand, so in the running rows no real download exists that could end during
  // the test.
  WidgetDataDownloader::IsWidgetSyncInProgress = row.downloadRunning;
  // Asks back to back. In DueThenAskedAgain the first ask uses up the force and starts the
  // download, and the other two find it running, so three asks leave one screen.
  for (int ask = 0; ask < row.asks; ++ask) kit->showWidgetDownloadingScreen(host);
  EXPECT_EQ(downloadScreensOnTheStack(), row.screensShown);
  // Starting a download consumes the force. In RunningKeepsTheForcePending none may start, so the
  // flag is still true after both asks; clearing it there would lose the request.
  EXPECT_EQ(WidgetDataDownloader::IsForceWidgetSync.load(), row.forcePending);
  EXPECT_TRUE(kit->widgetDataDownloaderVC()) << "made whether shown or not";
  EXPECT_EQ(kit->appViewController(), host);
}

INSTANTIATE_TEST_SUITE_P(
    FacadeData, FacadeDownloadScreenTable,
    ::testing::Values(DownloadScreenCase{"NothingDue", false, false, 1, 0, false},
                      DownloadScreenCase{"DueOnce", true, false, 1, 1, false},
                      DownloadScreenCase{"DueThenAskedAgain", true, false, 3, 1, false},
                      DownloadScreenCase{"RunningKeepsTheForcePending", true, true, 2, 1, true},
                      DownloadScreenCase{"RunningWithoutForce", false, true, 1, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FacadeDataOperationsTest, AForceWhileADownloadRunsWaitsForIt) {
  KeloSearchKit::setForceWidgetSync();
  // This ask starts the download and so consumes the first force; the next line confirms that it
  // is under way.
  kit->showWidgetDownloadingScreen(host);
  EXPECT_TRUE(KeloSearchKit::isWidgetDataSyncInProgress());
  // Forced again while it runs: the next ask neither starts another nor forgets the force.
  KeloSearchKit::setForceWidgetSync();
  kit->showWidgetDownloadingScreen(host);
  // Still pending, so the second force can be served after the running download.
  EXPECT_TRUE(WidgetDataDownloader::IsForceWidgetSync);
  EXPECT_EQ(downloadScreensOnTheStack(), 1U);
}

}  // namespace
}  // namespace searchkittest
