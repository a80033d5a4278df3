/*
 * Takes the analytics SDK through whole launches against a local server: start-up from the
 * property lists, registration of device and user, queues, archives and flushes. A typical test
 * launches, registers the device, tracks events and pumps until the server has them. Recording is
 * asynchronous, so the helpers settle before a queue is read. The engine, the queue, the fonts,
 * the application and the route are shared by the whole process, so tests restart or reset what
 * they use.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "KAnalytics/BugSquashKit/KBugSquashKit.h"
#include "KAnalytics/common/KAEngine.h"
#include "KAnalytics/common/KAFileManager.h"
#include "KAnalytics/common/KAGlobalQueue.h"
#include "KAnalytics/common/KAKeyChainWrapper.h"
#include "KAnalytics/common/KANetworking.h"
#include "KAnalytics/common/KAPIIManager.h"
#include "KAnalytics/common/KASession.h"
#include "KAnalytics/common/KAnalytics.h"
#include "localkelo/analytics/AnalyticsService.h"
#include "platform/foundation/DeviceDirectory.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Application.h"
#include "platform/ui/AssetCatalog.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontManager.h"
#include "tests/kanalytics/AnalyticsServerFixture.h"

namespace {

using kanalytics::KAEngine;
using kanalytics::KAnalytics;
using kanalytics::kKAEvents;
using kanalytics::kKASessions;
using localkelo::AnalyticsService;

// The app's start-up lists: the API key and the local server in the configuration list, the
// debug mode in the information list.
class AnalyticsRoadTest : public kanalyticstest::AnalyticsServerFixture {
 protected:
  // The lists must be in the bundle before the first launch, because start-up reads them.
  AnalyticsRoadTest() { writeSdkConfiguration(); }

  // A launch of the app on this device: start-up, then the app becomes active.
  void launch() {
    // The restart drops what the SDK holds in memory, so anything found after it came from the
    // disk, the settings or the keychain. The token set by the fixture is emptied next, which
    // leaves start-up to supply it from the lists.
    kanalyticstest::SdkProcessState::restart();
    kanalytics::KANetworking::sharedManager().setApiToken("");
    KAnalytics::initializeWithVerbose(false);
    engine().applicationDidBecomeActive();
    settle();
  }
  static KAEngine& engine() { return KAEngine::getInstance(); }
  // Settles once after the last event, so a caller can read the queue straight away.
  static void track(std::initializer_list<const char*> ids) {
    for (const char* id : ids) KAnalytics::trackEvent(id, std::nullopt, false);
    settle();
  }
  // Keeps the order in which the server holds the records, so the tests can compare order and
  // duplicates as well as content.
  std::vector<std::string> deliveredIds(std::int64_t deviceId) {
    std::vector<std::string> ids;
    for (const auto& record : server().records(deviceId, "events"))
      ids.push_back(nlohmann::json::parse(record)["eventid"]);
    return ids;
  }
  // Takes an empty queue as sent. A memory warning or a user switch empties the event queue as
  // well, so a test that uses either must also look at the server's records.
  bool allSent(int type) {
    settle();
    return queue()->queue(type).empty();
  }
};

TEST_F(AnalyticsRoadTest, EventsAndTheSessionReachTheServerAndUnsentOnesSurviveAQuit) {
  launch();
  const auto deviceId = registerDevice();
  // Registration is the latest request so far; its mode and identifier match the debug mode and
  // bundle identifier in the information list.
  EXPECT_EQ(kelo.analytics().requests().back().query, "mode=1&identifier=com.kelo.inhouse.keyvant");
  track({"69", "70", "71", "72"});
  engine().applicationWillResignActive();
  ASSERT_TRUE(pumpUntil([&] { return allSent(kKAEvents) && allSent(kKASessions); }));
  EXPECT_EQ(deliveredIds(deviceId), (std::vector<std::string>{"69", "70", "71", "72"}));
  ASSERT_EQ(server().records(deviceId, "sessions").size(), 1u);

  // A refused batch must stay in the queue, which the second half of the test needs: 73 and 74 are
  // tracked but not delivered before the quit.
  server().setBatchAnswer(AnalyticsService::BatchAnswer::refuseWithStatus);
  engine().applicationDidBecomeActive();
  track({"73", "74"});
  KAnalytics::flush();
  // Waits until neither event is marked as syncing, so the refusal has been dealt with before the
  // app terminates and the events are archived.
  ASSERT_TRUE(pumpUntil([&] {
    settle();
    const auto events = queue()->queue(kKAEvents);
    return events.size() == 2 && !events[0]->isSyncing() && !events[1]->isSyncing();
  }));
  engine().appWillTerminate();

  server().setBatchAnswer(AnalyticsService::BatchAnswer::accept);
  launch();
  // The launch restarted the process state, so these two events can only have come back from the
  // archive.
  EXPECT_EQ(queue()->queue(kKAEvents).size(), 2u);
  KAnalytics::flush();
  ASSERT_TRUE(pumpUntil([&] { return allSent(kKAEvents); }));
  // The full list shows that 73 and 74 arrived once, after the earlier four, and that those were
  // not sent again.
  EXPECT_EQ(deliveredIds(deviceId), (std::vector<std::string>{"69", "70", "71", "72", "73", "74"}));
}

TEST_F(AnalyticsRoadTest, AMemoryWarningKeepsTheOpenSessionLive) {
  launch();
  const auto deviceId = registerDevice();
  clock->setMilliseconds(10000);
  engine().applicationDidBecomeActive();
  track({"69"});
  engine().didRecieveMemoryWarning();
  settle();
  // The warning takes the events out of memory, but the open session has to stay.
  EXPECT_TRUE(queue()->queue(kKAEvents).empty());
  ASSERT_EQ(queue()->queue(kKASessions).size(), 1u);
  // Compares the pointers, not the contents. Were the queued session a copy, the end time set on
  // the current session would not reach the one that is sent.
  EXPECT_EQ(queue()->queue(kKASessions).front(), queue()->currentSession());
  clock->setMilliseconds(25000);
  engine().applicationWillResignActive();
  ASSERT_TRUE(pumpUntil([&] { return allSent(kKASessions); }));
  const auto sessions = server().records(deviceId, "sessions");
  ASSERT_FALSE(sessions.empty());
  // The last record must carry the time of the resignation, 25000, and not a time from before the
  // warning.
  EXPECT_EQ(nlohmann::json::parse(sessions.back())["endtime"], 25000);
}

TEST_F(AnalyticsRoadTest, AUserSwitchKeepsTheOpenSessionLive) {
  launch();
  const auto deviceId = registerDevice();
  clock->setMilliseconds(10000);
  engine().applicationDidBecomeActive();
  // In and out again: the default user's archive, written at the log-in, comes back at the sign-out.
  KAnalytics::trackLogIn("asha", 0);
  KAnalytics::setCurrentUser("");
  settle();
  // One session means that the archive coming back did not put a second copy beside the live one.
  ASSERT_EQ(queue()->queue(kKASessions).size(), 1u);
  EXPECT_EQ(queue()->queue(kKASessions).front(), queue()->currentSession());
  clock->setMilliseconds(25000);
  engine().applicationWillResignActive();
  ASSERT_TRUE(pumpUntil([&] { return allSent(kKASessions); }));
  const auto sessions = server().records(deviceId, "sessions");
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(sessions.back())["endtime"], 25000);
}

TEST_F(AnalyticsRoadTest, TrackingOffQueuesNothingAndStopsTheTimer) {
  launch();
  registerDevice();
  // The flush timer is started and stopped on the main queue, so that queue is drained before each
  // look at the timer.
  drainMain();
  EXPECT_TRUE(engine().hasFlushTimer());
  KAnalytics::enableTracking(false);
  drainMain();
  EXPECT_FALSE(engine().hasFlushTimer());
  track({"69"});
  EXPECT_TRUE(queue()->queue(kKAEvents).empty());
  // With tracking off, a flush tells the server so once and sends no batch.
  KAnalytics::flush();
  ASSERT_TRUE(pumpUntil([&] { return server().trackOffCount() == 1; }));
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_EQ(requestsTo("addevents") + requestsTo("addsessions"), 0u);
  EXPECT_EQ(server().trackOffCount(), 1u);

  KAnalytics::enableTracking(true);
  drainMain();
  EXPECT_TRUE(engine().hasFlushTimer());
  track({"69"});
  // One event, not two: the 69 tracked while tracking was off was dropped, not held back.
  EXPECT_EQ(queue()->queue(kKAEvents).size(), 1u);
}

TEST_F(AnalyticsRoadTest, ALogInWithoutTrackingSendsTrackOffOnceAndNoBatch) {
  launch();
  registerDevice();
  // With 7 the log-in leaves tracking off and registers no user, whereas the tests that pass 0 go
  // on recording.
  KAnalytics::trackLogIn("asha", 7);
  track({"69"});
  EXPECT_TRUE(queue()->queue(kKAEvents).empty());
  KAnalytics::flush();
  ASSERT_TRUE(pumpUntil([&] { return server().trackOffCount() == 1; }));
  // Sixty seconds is the flush interval when the lists name none, as here. The count of one below
  // must still hold after that tick.
  advance(std::chrono::seconds(60));  // a tick of the flush timer, if it still runs
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_EQ(requestsTo("addevents") + requestsTo("addsessions") + requestsTo("reguser"), 0u);
  EXPECT_EQ(server().trackOffCount(), 1u);
}

TEST_F(AnalyticsRoadTest, ALogInWithIdentityRegistersTheUserAndItsBatchesCarryIt) {
  launch();
  const auto deviceId = registerDevice();
  auto& identity = kanalytics::KAPIIManager::getInstance();
  // Read before the log-in, because getCurrentMamId gives the new user's directory afterwards.
  const auto defaultDirectory = identity.getCurrentMamId();
  track({"69"});
  KAnalytics::trackLogIn("asha", 0);
  // The default user's event waits in its own directory for that user's return.
  EXPECT_TRUE(std::filesystem::exists(
      kanalytics::KAFileManager::filePathForAnalytics("events", defaultDirectory).string() + "v2"));
  // The user's id is above zero only once the server has answered the registration, and the
  // directory and query checks below need it.
  ASSERT_TRUE(pumpUntil([&] { return identity.kauid() > 0; }));
  const auto kauid = identity.kauid();
  ASSERT_EQ(server().users().size(), 1u);
  EXPECT_EQ(server().users().front().mam, "asha");
  EXPECT_EQ(identity.getCurrentMamId(), kauid);
  EXPECT_TRUE(std::filesystem::is_directory(kanalytics::KAFileManager::dirPathForAnalytics() /
                                            std::to_string(kauid)));
  track({"70"});
  KAnalytics::flush();
  ASSERT_TRUE(pumpUntil([&] { return allSent(kKAEvents); }));
  EXPECT_EQ(lastQueryTo("addevents"), "mode=1&identifier=com.kelo.inhouse.keyvant&deviceid=" +
                                          std::to_string(deviceId) + "&userid=" + std::to_string(kauid));
  // Only 70 arrives: 69 was tracked before the log-in and must not be sent under asha's id.
  EXPECT_EQ(deliveredIds(deviceId), (std::vector<std::string>{"70"}));
}

TEST_F(AnalyticsRoadTest, TheApplicationsLifeCycleDrivesTheSessionsAndTheArchive) {
  launch();
  const auto deviceId = registerDevice();
  auto& application = platform::ui::Application::shared();
  application.launch(nlohmann::json::object());  // a second session: the first is still open
  track({"69"});
  application.receiveMemoryWarning();
  settle();
  // The event has gone to the archive, so going to the background sends the session but leaves the
  // server without events.
  EXPECT_TRUE(queue()->queue(kKAEvents).empty());
  application.enterBackground();
  ASSERT_TRUE(pumpUntil([&] { return allSent(kKASessions); }));
  EXPECT_EQ(server().records(deviceId, "sessions").size(), 1u);
  EXPECT_TRUE(server().records(deviceId, "events").empty());
  // The application object is shared by the process, so its state must not reach the next test.
  application.reset();
}

TEST_F(AnalyticsRoadTest, TheFirstActivationRegistersTheSdkFontOnce) {
  auto& fonts = platform::ui::FontManager::shared();
  // Clears fonts that earlier tests registered, or the count of one below would not be this
  // launch's doing.
  fonts.reset();
  launch();
  // The launch has already activated the app once, so this second activation must not register the
  // font again.
  engine().applicationDidBecomeActive();
  const auto registered = fonts.registeredFontFiles();
  ASSERT_EQ(registered.size(), 1u);
  EXPECT_EQ(registered.front().filename(), "GDPR.ttf");
  EXPECT_TRUE(platform::ui::Font::named("GDPR", 14));
  fonts.reset();
  platform::ui::AssetCatalog::shared().reset();
}

TEST_F(AnalyticsRoadTest, BecomingActiveSendsTwoSecondsLaterOnlyATypeHoldingMoreThanFive) {
  launch();
  const auto deviceId = registerDevice();
  ASSERT_TRUE(waitUntilIdle());
  // Five is not more than five, so this activation sends nothing when its two seconds are over.
  track({"69", "70", "71", "72", "73"});
  engine().applicationDidBecomeActive();
  advance(std::chrono::seconds(2));
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_TRUE(deliveredIds(deviceId).empty());  // five wait for the next flush

  // The sixth event joins the five still queued. The wait is split into 1999 ms and 1 ms to show
  // that the batch leaves at 2000 ms and not before.
  track({"74"});
  engine().applicationDidBecomeActive();
  advance(std::chrono::milliseconds(1999));
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_TRUE(deliveredIds(deviceId).empty());
  advance(std::chrono::milliseconds(1));
  ASSERT_TRUE(pumpUntil([&] { return deliveredIds(deviceId).size() == 6; }));
}

TEST_F(AnalyticsRoadTest, AFirstInstallEmptiesTheKeychainStoreOnce) {
  // The key stands for whatever the store held before: it is gone after a first install and still
  // there after an ordinary launch.
  const auto leftOver = [] {
    return kanalytics::KAKeyChainWrapper::keyChainStore().storeStringForKey("kJU_PreviousAppVersion");
  };
  const auto leave = [] { kanalytics::KAKeyChainWrapper::keyChainStore().storeSetString("1.0", "kJU_PreviousAppVersion"); };
  leave();  // what an earlier installation left in the keychain
  launch();
  EXPECT_FALSE(leftOver());
  leave();
  // The app's settings now mark the installation as known, so this launch must leave the keychain
  // store alone.
  launch();
  EXPECT_EQ(leftOver(), "1.0");
  // A reinstall empties the app's settings but not the keychain: a first install again.
  platform::DeviceDirectory::reinstallApp();
  launch();
  EXPECT_FALSE(leftOver());
}

TEST_F(AnalyticsRoadTest, WithoutARouteNothingIsSentUntilTheRouteComesBack) {
  platform::net::Reachability::setRoute(platform::net::Reachability::Status::notReachable);
  launch();
  EXPECT_FALSE(kanalytics::KANetworking::sharedManager().isReachable());
  // Registration needs a route, and the batches later in the test need the device id it brings.
  platform::net::Reachability::setRoute(platform::net::Reachability::Status::viaWWAN);
  const auto deviceId = registerDevice();
  // With true as the second argument even Wi-Fi counts as no route, so the flush sends nothing and
  // the event stays queued.
  platform::net::Reachability::setRoute(platform::net::Reachability::Status::viaWiFi, true);
  track({"69"});
  KAnalytics::flush();
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_EQ(requestsTo("addevents"), 0u);
  platform::net::Reachability::setRoute(platform::net::Reachability::Status::viaWiFi);
  KAnalytics::flush();
  ASSERT_TRUE(pumpUntil([&] { return allSent(kKAEvents); }));
  EXPECT_EQ(deliveredIds(deviceId), (std::vector<std::string>{"69"}));
}

TEST_F(AnalyticsRoadTest, StartUpReadsTheListsWithTheirPrecedence) {
  // Opening the streams replaces the lists that the constructor wrote, so the debug mode of 1 is
  // gone and the last check expects 0.
  std::ofstream(sdk.appBundle / "KAnalytics-Config.plist")
      << "<plist><dict><key>KA_API_KEY</key><string>from-configuration</string>"
         "<key>KA_APP_GROUP_IDENTIFIER</key><string></string>"
         "<key>KA_FLUSH_INTERVAL</key><string>120</string></dict></plist>";
  std::ofstream(sdk.appBundle / "Info.plist")
      << "<plist><dict><key>CFBundleDisplayName</key><string>Pad</string>"
         "<key>KA_API_KEY</key><string>from-information</string></dict></plist>";
  KAnalytics::initializeWithVerbose(false);
  // Both lists hold an API key and the information list wins. The interval is written as the text
  // "120" and still read as a number.
  EXPECT_EQ(engine().apiToken(), "from-information");
  EXPECT_EQ(engine().flushInterval(), 120);
  EXPECT_EQ(kanalytics::KAFileManager::sharedInstance().extensionAppGroup(), "");
  EXPECT_EQ(kanalytics::KAFileManager::sharedInstance().debugMode(), 0);
}

TEST_F(AnalyticsRoadTest, StartUpTakesANumberNoIntegerHoldsAsNone) {
  // Neither 1e300 nor -1e300 fits a 64-bit integer, whose limit is about 9.2e18, so both settings
  // fall back to their defaults, 60 and 1.
  std::ofstream(sdk.appBundle / "KAnalytics-Config.plist")
      << "<plist><dict><key>KA_FLUSH_INTERVAL</key><real>1e300</real>"
         "<key>KA_MAX_TOLERANCE_LIMIT</key><real>-1e300</real>"
         "<key>KA_ENABLE_SHAKE_TO_FEEDBACK</key><true/></dict></plist>";
  KAnalytics::initializeWithVerbose(false);
  EXPECT_EQ(engine().flushInterval(), 60);
  EXPECT_EQ(kanalytics::KBugSquashKit::listener().maxToleranceLimit(), 1);
}

TEST_F(AnalyticsRoadTest, StoppedListenersLeaveTheAppsMomentsUnheardUntilStartedAgain) {
  // Starts the SDK without the launch helper, which would activate the engine itself and open a
  // session before the listeners are stopped.
  KAnalytics::initializeWithVerbose(false);
  registerDevice();
  const auto sessions = [&] {
    settle();
    return queue()->queue(kKASessions).size();
  };
  engine().stopListeners();
  auto& application = platform::ui::Application::shared();
  application.launch(nlohmann::json::object());
  EXPECT_EQ(sessions(), 0u) << "becoming active no longer reaches the engine";
  engine().startListeners();
  // The app is already active, so it goes to the background and back to give the restarted
  // listeners a new activation to hear.
  application.enterBackground();
  application.enterForeground();
  EXPECT_EQ(sessions(), 1u);
  ASSERT_TRUE(waitUntilIdle());
  application.reset();
}

TEST_F(AnalyticsRoadTest, TheBuildTypeChoosesTheDefaultBaseDomain) {
  // The argument is also stored as the build type, so the order of the calls matters: each
  // buildType check reads what the call just before it left.
  EXPECT_TRUE(engine().getDCLBD(0).starts_with("local."));
  EXPECT_EQ(engine().buildType(), 0);
  EXPECT_FALSE(engine().getDCLBD(1).starts_with("local."));
  EXPECT_EQ(engine().buildType(), 1);
  EXPECT_EQ(kanalytics::KANetworking::getDCFromBaseDomain(engine().getDCLBD(0)), "com");
  EXPECT_EQ(kanalytics::KANetworking::getDCFromBaseDomain(engine().getDCLBD()), "com");
}

}  // namespace

namespace {

using kanalytics::KAFileManager;

TEST_F(AnalyticsRoadTest, StartUpMovesTheEarlierLayoutsUserFoldersOnlyIntoAMissingAnalyticsFolder) {
  struct Case {
    bool analyticsFolderExists;
    bool moved;
  };
  // The two rows differ only in whether the analytics folder exists at start-up; the folders move
  // when it is missing and stay when it is there.
  for (const auto& row : {Case{false, true}, Case{true, false}}) {
    kanalyticstest::SdkProcessState::restart();
    std::filesystem::remove_all(KAFileManager::rootDir());
    // An earlier version of the SDK ran here: its installation mark, its users, their archives.
    platform::UserDefaults(KAFileManager::kDefaultsSuite).set(1, "kKA_FirstTimeInstallation");
    kanalytics::KAKeyChainWrapper::keyChainStore().storeSetDictionary(
        {{"default", std::int64_t{17}}, {"asha@kelo.test-com", std::int64_t{23}}}, "kKA_MamInfo");
    // The folder names are the ids stored above, 17 for the default user and 23 for the other.
    for (const char* id : {"17", "23"}) {
      std::filesystem::create_directories(KAFileManager::oldRootDir() / id);
      std::ofstream(KAFileManager::oldRootDir() / id / "kanalytics-1338.plistv2") << "archive " << id;
    }
    if (row.analyticsFolderExists) std::filesystem::create_directories(KAFileManager::dirPathForAnalytics());
    // The logger is set up before the engine starts, and must not make the folder itself.
    KAnalytics::initializeWithVerbose(true);
    for (const char* id : {"17", "23"}) {
      // Checks the new place and the old one, so a copy that left the original behind would fail
      // as well.
      EXPECT_EQ(std::filesystem::exists(KAFileManager::dirPathForAnalytics() / id / "kanalytics-1338.plistv2"), row.moved)
          << id << row.analyticsFolderExists;
      EXPECT_EQ(std::filesystem::exists(KAFileManager::oldRootDir() / id), !row.moved) << id << row.analyticsFolderExists;
    }
    // The second row leaves both folders in the old place, so they are removed to keep them from
    // later tests.
    std::filesystem::remove_all(KAFileManager::oldRootDir() / "17");
    std::filesystem::remove_all(KAFileManager::oldRootDir() / "23");
  }
}

}  // namespace
