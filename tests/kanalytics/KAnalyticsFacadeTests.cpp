/*
 * Makes the static calls of KAnalytics and then reads the state they should have changed in the
 * engine, the logger, the kit and the stores behind them. Some effects arrive later than the call
 * returns, so the tests settle, wait until the log is written or pump before they read. The
 * instances are shared: the start-up tests restart the SDK state between runs, while the tables of
 * events and forwards let each row build on the rows before it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "KAnalytics/BugSquashKit/KBugSquashKit.h"
#include "KAnalytics/Logger/KALog.h"
#include "KAnalytics/common/KABundle.h"
#include "KAnalytics/common/KACustomHandlerManager.h"
#include "KAnalytics/common/KAEngine.h"
#include "KAnalytics/common/KAEvent.h"
#include "KAnalytics/common/KAFileManager.h"
#include "KAnalytics/common/KAGlobalQueue.h"
#include "KAnalytics/common/KAKeyChainWrapper.h"
#include "KAnalytics/common/KANetworking.h"
#include "KAnalytics/common/KAPIIManager.h"
#include "KAnalytics/common/KAnalytics.h"
#include "localkelo/analytics/AnalyticsService.h"
#include "tests/kanalytics/AnalyticsServerFixture.h"
#include "tests/kanalytics/EventCatalogue.h"

namespace {

using kanalytics::KAEngine;
using kanalytics::KAnalytics;
using kanalytics::KALog;
using kanalytics::KBugSquashKit;
using Dictionary = platform::PropertyValue::Dictionary;

class KAnalyticsFacadeTest : public kanalyticstest::AnalyticsServerFixture {
 protected:
  // Writes both lists into the app bundle, truncating those of an earlier row. Each stream is a
  // temporary that closes at the end of its statement, so the files are complete before start-up
  // is called.
  void writeLists(const std::string& configuration, const std::string& information = "") const {
    std::ofstream(sdk.appBundle / "KAnalytics-Config.plist") << "<plist><dict>" << configuration << "</dict></plist>";
    std::ofstream(sdk.appBundle / "Info.plist")
        << "<plist><dict><key>CFBundleDisplayName</key><string>Pad</string>" << information << "</dict></plist>";
  }
  // Settles first, so that events tracked just before are in the queue, then turns the waiting
  // records of one type into JSON in queue order. The records stay in the queue, so a second call
  // returns them again.
  static std::vector<nlohmann::json> recorded(int type) {
    settle();
    std::vector<nlohmann::json> records;
    for (const auto& record : queue()->queue(type)) records.push_back(record->jsonify());
    return records;
  }
};

TEST_F(KAnalyticsFacadeTest, StartUpTakesTheLogSwitchesFromTheListElseTheVerboseArgument) {
  struct Case {
    const char* configuration;
    bool verbose;
    bool shouldLog;
    bool shouldDetailLog;
  };
  // A listed value wins over the argument, and each switch falls back by itself. In the last row
  // only the detail switch is listed, so it turns on while the plain one takes the argument's
  // false. The detail switch is given as a boolean, as the string 0 and as the integer 1, and each
  // form has to be understood.
  const Case cases[] = {
      {"", true, true, true},
      {"", false, false, false},
      {"<key>KA_SHOULD_LOG</key><false/><key>KA_SHOULD_DETAIL_LOG</key><false/>", true, false, false},
      {"<key>KA_SHOULD_LOG</key><true/><key>KA_SHOULD_DETAIL_LOG</key><string>0</string>", false, true, false},
      {"<key>KA_SHOULD_DETAIL_LOG</key><integer>1</integer>", false, false, true},
  };
  for (const auto& row : cases) {
    writeLists(row.configuration);
    KAnalytics::initializeWithVerbose(row.verbose);
    EXPECT_EQ(KALog::getInstance().shouldLog(), row.shouldLog) << row.configuration << row.verbose;
    EXPECT_EQ(KALog::getInstance().shouldDetailLog(), row.shouldDetailLog) << row.configuration << row.verbose;
    // The logger is shared, so without this a row could pass on switches left by the row before.
    kanalyticstest::SdkProcessState::restart();
  }
}

TEST_F(KAnalyticsFacadeTest, StartingWithoutTheListsTakesTheGivenKeyModeAndGroup) {
  auto& files = kanalytics::KAFileManager::sharedInstance();
  // Stored beforehand, so that the start-up without a group argument can be seen to leave it
  // alone.
  files.setExtensionAppGroup("group.kelo.before");
  KAnalytics::initializeWithApiToken("key-1", 2);
  EXPECT_EQ(KAEngine::getInstance().apiToken(), "key-1");
  // The networking manager answers for the key separately from the engine, so both are checked.
  EXPECT_EQ(kanalytics::KANetworking::sharedManager().apiToken(), "key-1");
  EXPECT_EQ(files.debugMode(), 2);
  EXPECT_EQ(files.extensionAppGroup(), "group.kelo.before");
  EXPECT_FALSE(KAEngine::getInstance().getDCLBD().starts_with("local."));  // build type 1

  // From here on the file manager is fetched again instead of being used through the reference
  // taken before the restart.
  kanalyticstest::SdkProcessState::restart();
  // In this form the group stands between the key and the mode, so the 1 is the mode.
  KAnalytics::initializeWithApiToken("key-2", "", 1);
  EXPECT_EQ(KAEngine::getInstance().apiToken(), "key-2");
  // An empty group is stored here, unlike the start-up from the lists.
  EXPECT_EQ(kanalytics::KAFileManager::sharedInstance().extensionAppGroup(), "");
  EXPECT_EQ(kanalytics::KAFileManager::sharedInstance().debugMode(), 1);
}

TEST_F(KAnalyticsFacadeTest, EventsByNameCarryTheirGroupAndPropertiesAsCalled) {
  // Maps group and name to an event id. A name called without a group is found under j_default, so
  // open alone gives 1, while open in tabs gives 2.
  kanalyticstest::EventCatalogue::use({{"j_default/open", "1"}, {"tabs/open", "2"}, {"tabs/load", "3"}});
  struct Case {
    const char* call;
    std::function<void()> track;
    const char* id;
    std::optional<nlohmann::json> properties;
  };
  const Dictionary some{{"tab", "home"}};
  // The last column has three outcomes: nullopt means that the record has no customprop, an empty
  // object that it has one with nothing in it, and a filled object that the properties arrived. A
  // group without properties gives the empty object for trackEvent but no field for
  // startTimedEvent.
  const Case cases[] = {
      {"trackEvent:", [] { KAnalytics::trackEvent("open"); }, "1", std::nullopt},
      {"trackEvent:withGroupName:", [] { KAnalytics::trackEvent("open", std::string("tabs")); }, "2",
       nlohmann::json::object()},
      {"trackEvent:withProperties:", [&] { KAnalytics::trackEvent("open", some); }, "1",
       nlohmann::json{{"tab", "home"}}},
      {"trackEvent:withProperties: none", [] { KAnalytics::trackEvent("open", std::nullopt); }, "1", std::nullopt},
      {"trackEvent:andGroupName:withProperties:", [&] { KAnalytics::trackEvent("open", "tabs", some); }, "2",
       nlohmann::json{{"tab", "home"}}},
      {"startTimedEvent:", [] { KAnalytics::startTimedEvent("open"); }, "1", std::nullopt},
      {"startTimedEvent:group:", [] { KAnalytics::startTimedEvent("load", "tabs"); }, "3", std::nullopt},
      {"startTimedEvent:group:andProperties:", [&] { KAnalytics::startTimedEvent("load", "tabs", some); }, "3",
       nlohmann::json{{"tab", "home"}}},
  };
  for (const auto& row : cases) {
    row.track();
    // The list grows by one event per row, so the last record is the one this row made.
    const auto events = recorded(kanalytics::kKAEvents);
    ASSERT_FALSE(events.empty()) << row.call;
    EXPECT_EQ(events.back()["eventid"], row.id) << row.call;
    // Presence is checked by itself because a missing field and a field holding null would both
    // read as null in the next comparison.
    EXPECT_EQ(events.back().contains("customprop"), row.properties.has_value()) << row.call;
    EXPECT_EQ(events.back().value("customprop", nlohmann::json()), row.properties.value_or(nlohmann::json()))
        << row.call;
  }
  // The ends close the open events of their name, with or without the group.
  clock->setMilliseconds(9000);
  KAnalytics::endTimedEvent("load", "tabs");
  KAnalytics::endTimedEvent("open");
  std::vector<std::int64_t> ends;
  for (const auto& event : recorded(kanalytics::kKAEvents)) ends.push_back(event["endtime"]);
  // All eight rows have to be closed. The call for load names two of them, and the one for open,
  // though it gives no group, covers the other six, including the two recorded under tabs.
  EXPECT_EQ(ends, (std::vector<std::int64_t>{9000, 9000, 9000, 9000, 9000, 9000, 9000, 9000}));
}

TEST_F(KAnalyticsFacadeTest, FlushEventsSendsTheEventsOnlyWhenMoreThanFiveWait) {
  const auto deviceId = registerDevice();
  for (const char* id : {"1", "2", "3", "4", "5"}) KAEngine::getInstance().trackEvent(id, std::nullopt, false);
  KAnalytics::flushEvents();
  // Waiting for idle first makes the zero below mean that no request was made, and not that one is
  // still on its way.
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_EQ(requestsTo("addevents"), 0u);
  KAEngine::getInstance().trackEvent("6", std::nullopt, false);
  // The sixth event has to be in the queue before the flush counts, or the flush would find five
  // again and send nothing.
  settle();
  KAnalytics::flushEvents();
  // Six records and not one: the five held back earlier go out together with the sixth.
  ASSERT_TRUE(pumpUntil([&] { return server().records(deviceId, "events").size() == 6; }));
}

// The host's handler hears when a report through the programming interface begins and ends.
class ReportHandler : public kanalytics::KACustomHandler {
 public:
  // Claims exactly the three methods overridden below, and no others.
  bool respondsTo(Method method) const override {
    return method == Method::sendReportBegan || method == Method::sendReportEndWithSuccess ||
           method == Method::sendReportEndWithFailure;
  }
  void sendReportBegan() override { ++began; }
  // Success and failure share one counter, because the test waits for the report to be over,
  // whichever way it ends.
  void sendReportEndWithSuccess() override { ++ended; }
  void sendReportEndWithFailure() override { ++ended; }
  // Atomic, so that a callback on another thread can count while the test polls.
  std::atomic<int> began{0};
  std::atomic<int> ended{0};
};

TEST_F(KAnalyticsFacadeTest, EachForwardReachesTheEngineLoggerOrKit) {
  auto& log = KALog::getInstance();
  auto& kit = KBugSquashKit::listener();
  // Monitoring has to be on already, or the row that stops it would pass without doing anything.
  kit.startMonitoringWithShake(true, true);
  const auto handler = std::make_shared<ReportHandler>();
  KAnalytics::setCustomHandler(handler);
  const auto logs = device.path() / "HostLogs";
  struct Case {
    const char* call;
    std::function<void()> forward;
    std::function<bool()> reached;
  };
  // The rows run in this order and lean on each other. The exception expects two records because
  // the error before it left one, and each start follows a stop, so a call without effect fails
  // its row.
  const Case cases[] = {
      {"setUserAgent:", [] { KAnalytics::setUserAgent("Pad/2.0"); },
       [] { return kanalytics::KANetworking::sharedManager().userAgent() == "Pad/2.0"; }},
      {"setCurrentLocation:", [] { KAnalytics::setCurrentLocation("DE"); },
       [] { return kanalytics::KABundle::getInstance().location() == "DE"; }},
      {"trackError:", [] { KAnalytics::trackError(platform::Error("Pad", 7)); },
       [] { return recorded(kanalytics::kKANonFatal).size() == 1; }},
      {"trackException:", [] { KAnalytics::trackException({"Range", "beyond the end", std::nullopt}); },
       [] { return recorded(kanalytics::kKANonFatal).size() == 2; }},
      {"setCustomLogsDirPath:", [&] { KAnalytics::setCustomLogsDirPath(logs); },
       [&] { return log.dirLogsPath() == logs; }},
      {"setCustomLogEncoding:", [] { KAnalytics::setCustomLogEncoding(4); }, [&] { return log.logEncoding() == 4; }},
      {"setShouldLog:", [] { KAnalytics::setShouldLog(true); }, [&] { return log.shouldLog(); }},
      {"setshouldDetailLog:", [] { KAnalytics::setshouldDetailLog(true); }, [&] { return log.shouldDetailLog(); }},
      {"setLogLevel:", [] { KAnalytics::setLogLevel(5); },
       [&] {
         // The setting may not have arrived yet when the call returns, so it is read only after
         // the wait.
         log.waitUntilWritten();
         // The level is inclusive: with 5 set, 5 is still logged and 6 is not.
         return log.shouldLog(5) && !log.shouldLog(6);
       }},
      {"setMaximumFileSize:", [] { KAnalytics::setMaximumFileSize(204800); },
       [&] {
         log.waitUntilWritten();
         return log.maximumFileSize() == 204800;
       }},
      {"setMaximumNumberOfLogFiles:", [] { KAnalytics::setMaximumNumberOfLogFiles(3); },
       [&] {
         log.waitUntilWritten();
         return log.maximumNumberOfLogFiles() == 3;
       }},
      {"clearConsoleLog",
       [&] {
         // Writes an entry and waits for it first, so that the empty file list afterwards is the
         // work of the clearing, and no pending entry can follow it.
         log.logExtension(__FILE__, __LINE__, "custom", "kept until cleared");
         log.waitUntilWritten();
         KAnalytics::clearConsoleLog();
       },
       [&] { return log.allLogFiles().empty(); }},
      {"stopMonitoringShake", [] { KAnalytics::stopMonitoringShake(); }, [&] { return !kit.isMonitoringShake(); }},
      {"startMonitoringShake", [] { KAnalytics::startMonitoringShake(); }, [&] { return kit.isMonitoringShake(); }},
      {"stopMonitoring", [] { KAnalytics::stopMonitoring(); }, [&] { return !kit.isMonitoringShake(); }},
      {"startMonitoring", [] { KAnalytics::startMonitoring(); }, [&] { return kit.isMonitoringShake(); }},
      {"enableMonitoringScreenShot:", [] { KAnalytics::enableMonitoringScreenShot(false); },
       [&] { return !kit.isScreenShotSwitchedOn() && !KAnalytics::monitoringStatusOfScreenShots(); }},
      {"monitoringStatusOfScreenShots", [] { kanalytics::KBugSquashKit::listener().enableMonitoringScreenShot(true); },
       [] { return KAnalytics::monitoringStatusOfScreenShots(); }},
      {"sendReportWithTrace: without images", [] { KAnalytics::sendReportWithTrace("stuck", false, false, false, "t"); },
       [&] { return handler->began == 1; }},
  };
  for (const auto& row : cases) {
    row.forward();
    // Read straight after the row's own call, before later rows change the same shared objects
    // again.
    EXPECT_TRUE(row.reached()) << row.call;
  }
  // The monitoring operations without a counterpart of their own in the kit run as they are.
  KAnalytics::stopMonitoringScreenShots();
  KAnalytics::startMonitoringScreenShot();
  // The table left this switch on, and a stop followed by a start has to leave it on.
  EXPECT_TRUE(kit.isScreenShotSwitchedOn());
  // The report from the last row ends in its own time. The handler has to stay registered until
  // then, or its end would not be counted.
  ASSERT_TRUE(pumpUntil([&] { return handler->ended == 1; }));
  // Taken out at the end, so that reports of later tests do not reach this test's handler.
  KAnalytics::setCustomHandler(nullptr);
}

TEST_F(KAnalyticsFacadeTest, ThePIIStatusByEMailIsThePrivacyStatus) {
  KAnalytics::trackLogIn("asha@kelo.test", 1);
  // The two getters are compared for the user who logged in, for one who did not and for default,
  // each with and without the second argument.
  for (const auto* user : {"asha@kelo.test", "ravi@kelo.test", "default"}) {
    EXPECT_EQ(KAnalytics::getPIIStatusForEmail(user), KAnalytics::getPrivacyStatusOfUser(user)) << user;
    EXPECT_EQ(KAnalytics::getPIIStatusForEmail(user, "kelo.eu"), KAnalytics::getPrivacyStatusOfUser(user, "kelo.eu"))
        << user;
  }
  // Agreement alone would also hold if both getters gave one fallback to everybody, so one
  // definite status is fixed as well.
  EXPECT_EQ(KAnalytics::getPIIStatusForEmail("asha@kelo.test"), kanalytics::KAPIIManager::kConsentAnonymous);
}

TEST_F(KAnalyticsFacadeTest, ResetAndRemoteConfigurationChangeNothing) {
  // Three things are put in place that a reset could disturb: this interval, one waiting event and
  // the stored dictionary.
  KAnalytics::setFlushInterval(120);
  KAEngine::getInstance().trackEvent("69", std::nullopt, false);
  settle();
  // Read after settling, so that a late write from the tracking is not taken for an effect of the
  // calls below.
  const auto items = kanalytics::KAKeyChainWrapper::keyChainStore().storeDictionaryForKey("kKA_MamInfo");
  KAnalytics::reset();
  KAnalytics::enableRemoteConfig(true);
  KAnalytics::enableRemoteConfig(false);
  EXPECT_EQ(KAEngine::getInstance().flushInterval(), 120);
  // This settles once more, so work that the three calls might have queued has run before the
  // event is counted.
  EXPECT_EQ(recorded(kanalytics::kKAEvents).size(), 1u);
  EXPECT_EQ(kanalytics::KAKeyChainWrapper::keyChainStore().storeDictionaryForKey("kKA_MamInfo"), items);
}

}  // namespace
