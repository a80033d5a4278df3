#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "KAnalytics/common/KAFileManager.h"
#include "KAnalytics/common/KAGlobalQueue.h"
#include "KAnalytics/common/KAPIIManager.h"
#include "KAnalytics/common/KAPayloadObject.h"
#include "KAnalytics/common/KAnalytics.h"
#include "app/AnalyticsFacade.h"
#include "app/AnalyticsSDKFacade.h"
#include "app/KAEventsExtension.h"
#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "localkelo/analytics/AnalyticsService.h"
#include "localkelo/analytics/FeedbackService.h"
#include "localkelo/search/SampleSearchData.h"
#include "localkelo/search/SearchService.h"
#include "tests/app/shell/DemoScriptFixture.h"

namespace shelltest {
namespace {

// The analytics demo on a phone the app was never started on, with the app's analytics calls
// bound to the SDK, against the local servers as the device shell prepares them.
class AnalyticsDemoTest : public DemoScriptTest {
 protected:
  AnalyticsDemoTest() {
    deviceshell::ShellServers::prepareForSignIn(server());
    bindAnalyticsSDK();
  }

  localkelo::AnalyticsService& analyticsServer() { return kelo.analyticsService(); }
  std::vector<std::string> deliveredEventIds(std::int64_t deviceId) {
    std::vector<std::string> ids;
    for (const auto& record : analyticsServer().records(deviceId, "events")) {
      const auto event = nlohmann::json::parse(record);
      if (event.contains("eventid")) ids.push_back(event["eventid"]);
    }
    return ids;
  }
};

TEST_F(AnalyticsDemoTest, TheTabTapsAndTheSessionReachTheAnalyticsServer) {
  const auto run = runScript("demo-analytics.keyvant");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  ASSERT_EQ(analyticsServer().devices().size(), 1u);  // registered once, at start-up
  const auto deviceId = analyticsServer().devices().front().id;
  ASSERT_TRUE(pumpUntil([&] {
    return deliveredEventIds(deviceId).size() >= 5 &&
           !analyticsServer().records(deviceId, "sessions").empty();
  }));
  using keyvant::KAEventType;
  // The sign-in is the SDK's log-in of the account, then come the tab taps.
  std::vector<std::string> expected;
  for (const auto type :
       {KAEventType::J_USERLIFECYCLE_JA_LOGIN, KAEventType::MAIN_TABS_TPA_TAB_CLICKED,
        KAEventType::MAIN_TABS_NOTIFICATIONS_TAB_CLICKED, KAEventType::MAIN_TABS_SETTINGS_TAB_CLICKED,
        KAEventType::MAIN_TABS_AUTH_HOME_TAB_CLICKED}) {
    expected.push_back(keyvant::KAEventsExtension::eventID(type).value());
  }
  EXPECT_EQ(deliveredEventIds(deviceId), expected);
  ASSERT_EQ(analyticsServer().records(deviceId, "sessions").size(), 1u);
  const auto registration = kelo.analytics().requests().front();
  EXPECT_EQ(registration.path, "/api/kanalytic/v3/regdevice");
  EXPECT_EQ(registration.query, "mode=1&identifier=com.kelo.inhouse.keyvant");
}

TEST_F(AnalyticsDemoTest, HomesFirstLogInOfAnAccountAsksConsentOverTheAppAndTheAnswerReachesEveryone) {
  const auto script = device.path() / "do-not-track.keyvant";
  std::ofstream(script) << "tap \"Sign in\"\nwait\ntap \"Do not track\"\nwait\n";
  const auto run = runScriptFile(script);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  // The dialog stood over home, in the SDK's container, until the answer.
  const auto asked = between(run.output, "wait", "tap \"Do not track\"");
  for (const auto* text :
       {"Help us improve", "Share with my identity", "Share anonymously", "Do not track"}) {
    EXPECT_NE(asked.find(text), std::string::npos) << text << asked;
  }
  const auto answered = between(run.output, "tap \"Do not track\"");
  EXPECT_EQ(answered.find("Help us improve"), std::string::npos) << answered;
  // The identity store, the server and the app heard it.
  EXPECT_EQ(keyvant::AnalyticsFacade::shared()->getPrivacyStatusOfUser("asha@kelo.test"),
            kanalytics::KAPIIManager::kConsentAnonymous);
  EXPECT_FALSE(kanalytics::KAnalytics::trackingStatus());
  EXPECT_FALSE(kanalytics::KAnalytics::crashReportStatus());
  ASSERT_TRUE(pumpUntil([&] { return analyticsServer().trackOffCount() == 1; })) << run.output;
}

TEST_F(AnalyticsDemoTest, ApprovingAPushAsksForARatingWhoseChoicesReachTheServer) {
  const auto script = device.path() / "approve-then-rate.keyvant";
  std::ofstream(script) << "tap \"Sign in\"\nwait\ntap \"Share with my identity\"\nwait\n"
                           "tap coachMarkHint\ntap coachMarkHint\n"
                           "attempt 1001 push --token demo-rate\ntap Allow\nwait\nalert \"Rate in the store\"\nwait\n"
                           "attempt 1001 push --token demo-feedback\ntap Allow\nwait\nalert \"Send feedback\"\nwait\n";
  const auto run = runScriptFile(script);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  // The alert stands over the app once the approval screen has gone.
  const auto asked = between(run.output, "attempt 1001 push --token demo-rate", "alert");
  EXPECT_NE(asked.find("Enjoying the app? Tell us what you think."), std::string::npos) << run.output;
  EXPECT_EQ(between(asked, "tap Allow").find("PVPushVerifyViewController"), std::string::npos) << asked;
  // The store page comes from the lookup on the store host, which the local analytics server answers.
  EXPECT_NE(between(run.output, "alert \"Rate in the store\"", "attempt")
                .find("opens https://apps.kelo.test/app/keyvant/id4242?action=write-review"),
            std::string::npos)
      << run.output;
  // Each prompt is reported as shown, then the choice: the store (1), then the feedback form (0).
  ASSERT_TRUE(pumpUntil([&] { return analyticsServer().rateUsActions().size() >= 4; })) << run.output;
  std::vector<std::string> actions;
  for (const auto& query : analyticsServer().rateUsActions()) {
    EXPECT_NE(query.find("source=2"), std::string::npos) << query;
    const auto at = query.find("action=");
    actions.push_back(query.substr(at + 7, query.find('&', at) - at - 7));
  }
  EXPECT_EQ(actions, (std::vector<std::string>{"1", "1", "1", "0"}));
}

TEST_F(AnalyticsDemoTest, TheSignedInAccountIsTheAnalyticsUserUntilSignedOut) {
  // The user answers the consent dialog: share with identity.
  int dialogs = 0;
  kanalytics::KAnalytics::setUserConsentPresentCompletionHandler(
      [&dialogs](bool presented, const std::optional<platform::Error>&) { dialogs += presented; });
  const auto script = device.path() / "sign-in.keyvant";
  std::ofstream(script) << "tap \"Sign in\"\nwait\ntap \"Share with my identity\"\nwait\n";
  const auto run = runScriptFile(script);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  ASSERT_TRUE(pumpUntil([&] { return analyticsServer().users().size() == 1; })) << run.output;
  const auto user = analyticsServer().users().front();
  EXPECT_EQ(user.mam, "asha@kelo.test");
  EXPECT_EQ(user.deviceId, analyticsServer().devices().front().id);
  EXPECT_EQ(dialogs, 1);
  const auto analytics = keyvant::AnalyticsFacade::shared();
  EXPECT_EQ(analytics->getPrivacyStatusOfUser("asha@kelo.test"),
            kanalytics::KAPIIManager::kConsentWithIdentity);
  EXPECT_EQ(analytics->getPrivacyStatusOfUser("ravi@kelo.test"), keyvant::AnalyticsFacade::kNoConsentStatus);
  EXPECT_TRUE(kanalytics::KAnalytics::isUserLoggedIn());
  // The answer's user id has reached the identity store.
  ASSERT_TRUE(pumpUntil([&] { return kanalytics::KAPIIManager::getInstance().kauid() == user.kauid; }));

  // Signed out, then another account in: the first is unregistered, the second registered.
  analytics->setCurrentUser("");
  EXPECT_FALSE(kanalytics::KAnalytics::isUserLoggedIn());
  std::vector<std::int32_t> answers;
  analytics->setUserConsentDismissCompletionHandler(
      [&answers](std::int32_t result) { answers.push_back(result); });
  std::vector<std::int64_t> unshown;
  kanalytics::KAnalytics::setUserConsentPresentCompletionHandler(
      [&unshown](bool, const std::optional<platform::Error>& error) {
        if (error) unshown.push_back(error->code);
      });
  analytics->trackLogIn("ravi@kelo.test");
  // The shell has gone with its window: no screen to ask over, so the host hears why, not an answer.
  EXPECT_EQ(unshown, std::vector<std::int64_t>{kanalytics::KAPIIManager::kConsentNotPresentable});
  EXPECT_TRUE(answers.empty());
  ASSERT_TRUE(pumpUntil([&] {
    const auto users = analyticsServer().users();
    return users.size() == 1 && users.front().mam == "ravi@kelo.test";
  }));
}

// Each start of the app opens a session; two of them end with the app, not in the background.
TEST_F(AnalyticsDemoTest, SessionsEndedWithTheAppReachTheServerAtTheNextStartAndNoArchiveKeepsEmptyEntries) {
  const auto run = runRoad(std::string(kAshaOnHomeCommands) + "relaunch\nwait\nrelaunch\nwait\nbackground\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  ASSERT_EQ(analyticsServer().devices().size(), 1u);
  const auto deviceId = analyticsServer().devices().front().id;
  const auto sessions = [&] { return analyticsServer().records(deviceId, "sessions"); };
  ASSERT_TRUE(pumpUntil([&] { return sessions().size() >= 3; })) << ::testing::PrintToString(sessions());
  std::vector<std::int64_t> starts;
  for (const auto& text : sessions()) {
    const auto session = nlohmann::json::parse(text);
    const auto start = session.at("starttime").get<std::int64_t>();
    EXPECT_GE(session.at("endtime").get<std::int64_t>(), start) << text;
    starts.push_back(start);
  }
  std::sort(starts.begin(), starts.end());
  EXPECT_EQ(std::adjacent_find(starts.begin(), starts.end()), starts.end()) << "each start's session once";
  EXPECT_EQ(starts.size(), 3u);

  // What the archives still hold waits for the server: records, never an empty entry.
  waitUntilIdle();
  kanalytics::KAGlobalQueue::sharedQueue()->waitUntilIdle();
  for (const auto& folder :
       std::filesystem::directory_iterator(kanalytics::KAFileManager::dirPathForAnalytics())) {
    const auto mamId = std::stoll(folder.path().filename().string());
    for (const int type :
         {kanalytics::kKAScreens, kanalytics::kKAEvents, kanalytics::kKASessions, kanalytics::kKANonFatal}) {
      const auto path = kanalytics::KAFileManager::filePathForAnalytics(
          *kanalytics::KAFileManager::fileNameForType(type), mamId);
      const auto archived = kanalytics::KAFileManager::readArchive(path);
      ASSERT_TRUE(archived) << path;
      if (!*archived) continue;
      ASSERT_TRUE((*archived)->arrayValue()) << path;
      for (const auto& entry : *(*archived)->arrayValue()) {
        const auto payload = kanalytics::KAPayloadObject::initWithCoder(entry);
        ASSERT_TRUE(payload) << path;
        EXPECT_FALSE(payload->payloadObjectsArray().empty()) << path;
      }
    }
  }
}

// Roads whose screen stands inside another screen: what the analytics server receives is the
// screen the user sees, the last one recorded as the app leaves, never the one around it.
struct EmbeddedScreenRoad {
  const char* name;
  // After Asha has signed in and searched "report", when set.
  bool reportSearched;
  const char* commands;
  const char* shown;
  // None where the screen around was itself in sight before.
  const char* around;
  // The screen name of the bug report the road sends, when it sends one.
  const char* reported = nullptr;
};

class EmbeddedScreenRoadTest : public AnalyticsDemoTest, public ::testing::WithParamInterface<EmbeddedScreenRoad> {
 protected:
  static constexpr const char* kReportForm = "NewBugViewController";

  // Asha's services and their results, as the shell's own search server knows them.
  EmbeddedScreenRoadTest() { localkelo::SampleSearchData::seed(kelo.searchService()); }

  std::vector<std::string> recordedScreens() {
    std::vector<std::string> names;
    for (const auto& device : analyticsServer().devices()) {
      for (const auto& record : analyticsServer().records(device.id, "screenviews")) {
        names.push_back(nlohmann::json::parse(record).value("screenname", ""));
      }
    }
    return names;
  }
};

TEST_P(EmbeddedScreenRoadTest, TheScreenRecordedIsTheOneShownNotTheOneAroundIt) {
  const auto& road = GetParam();
  // Leaving the app sends every screen recorded so far.
  const auto run =
      runRoad(std::string(road.reportSearched ? kReportSearchedCommands : "") + road.commands + "background\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  // The road's last screen: the one shown, or the form of the report sent from it.
  const std::string last = road.reported ? kReportForm : road.shown;
  const auto sent = [&] {
    const auto names = recordedScreens();
    return std::find(names.begin(), names.end(), last) != names.end();
  };
  ASSERT_TRUE(pumpUntil(sent)) << ::testing::PrintToString(recordedScreens());
  const auto names = recordedScreens();
  if (road.reported) {
    // The screen a report was sent from has its own record, made as it showed, before the form's.
    const auto form = std::find(names.begin(), names.end(), last);
    EXPECT_NE(std::find(names.begin(), form, road.shown), form) << ::testing::PrintToString(names);
  } else {
    EXPECT_EQ(names.back(), road.shown) << ::testing::PrintToString(names);
  }
  if (road.around) {
    EXPECT_EQ(std::find(names.begin(), names.end(), road.around), names.end())
        << ::testing::PrintToString(names);
  }
  // A screen is named by its class alone, never by what it shows: in its records, in the events
  // recorded over it and in a bug report sent from it.
  for (const auto& name : names) EXPECT_EQ(name.find_first_of("\" "), std::string::npos) << name;
  for (const auto& device : analyticsServer().devices()) {
    for (const auto& record : analyticsServer().records(device.id, "events")) {
      const auto screen = nlohmann::json::parse(record).value("screenname", "");
      EXPECT_EQ(screen.find_first_of("\" "), std::string::npos) << record;
    }
  }
  if (road.reported) {
    const auto reports = analyticsServer().feedback().reports();
    ASSERT_EQ(reports.size(), 1u) << run.output;
    EXPECT_EQ(nlohmann::json::parse(reports.front().feedinfo)["feedinfo"]["screenname"], road.reported);
  }
}

// Ravi Kumar signs in beside Asha Rao, who has closed home's tour, and passes his own tour.
constexpr const char* kRaviBesideAshaCommands =
    "tap \"Sign in\"\nwait\ntap \"Share with my identity\"\nwait\ntap coachMarkHint\ntap coachMarkHint\n"
    "open-url kkvmdm://open?showscreen=switchaccounts\ntap Add\nwait\ntap \"Share with my identity\"\nwait\n"
    "tap coachMarkHint\ntap coachMarkHint\n";
// Ravi's Spring campaign's page in the in-app browser, and a bug reported from it with a shake.
const std::string kCampaignPreviewCommands =
    std::string(kRaviBesideAshaCommands) +
    "tap Search\nwait\ntype searchQueryBar \"newsletter\"\nreturn\nwait\ntap \"View All\" in Blastr\nwait\n"
    "row 0.0\nwait\ntap \"Preview Campaign\"\nwait\n"
    "shake\nalert \"Report a bug\"\ntap Done\ntap Send\nalert OK\nwait\n";

// Asha signs in, closes home's tour and takes the tour from the settings.
constexpr const char* kTourCommands =
    "tap \"Sign in\"\nwait\ntap \"Share with my identity\"\nwait\ntap coachMarkHint\ntap coachMarkHint\n"
    "tap Settings\nwait\ntap \"Take the tour\"\nwait\n";

INSTANTIATE_TEST_SUITE_P(
    Roads, EmbeddedScreenRoadTest,
    ::testing::Values(
        EmbeddedScreenRoad{"FirstScreen", false, "", "PVOnboardingViewController", "ViewController"},
        EmbeddedScreenRoad{"SearchResults", true, "", "TableViewController", "SearchResultsViewController"},
        // The cards stand over the tabs as the tab bar's own child: the tab shown stays the screen.
        EmbeddedScreenRoad{"TourCards", false, kTourCommands, "PVSettingsViewController",
                           "PVDIYContainerViewController"},
        // The filter panel slides in over the help-desk results as the search screen's last child.
        EmbeddedScreenRoad{"FilterPanel", true, "swipe left\nwait\ntap searchFilterButton\nwait\n",
                           "FilterViewController", nullptr},
        // The in-app browser prints the page it shows; it is recorded by its class alone.
        EmbeddedScreenRoad{"CampaignPreview", false, kCampaignPreviewCommands.c_str(), "BrowserViewController",
                           nullptr, "BrowserViewController"}),
    [](const auto& info) { return std::string(info.param.name); });

// A host that shows the consent notice instead of the dialog and keeps the SDK's own log lines.
class NoticeAndLogsHost : public keyvant::AnalyticsSDKFacade {
 public:
  void initializeWithVerbose(bool) override {
    kanalytics::KAnalytics::setLogLevel(6);
    keyvant::AnalyticsSDKFacade::initializeWithVerbose(true);
    kanalytics::KAnalytics::setPrivacyConsentType(1);
  }
};

class AnalyticsNoticeDemoTest : public DemoScriptTest {
 protected:
  AnalyticsNoticeDemoTest() {
    deviceshell::ShellServers::prepareForSignIn(server());
    bindAnalyticsSDK([] { return std::make_shared<NoticeAndLogsHost>(); });
  }
};

TEST_F(AnalyticsNoticeDemoTest, TheNoticeLeadsToThePrivacySettingsAndABugReportTakesTheSdksLogLines) {
  const auto run = runScript("demo-analytics-privacy.keyvant");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto notice = between(run.output, "wait", "tap kanalytics.privacy.onboarding.reviewprivacy.title");
  EXPECT_NE(notice.find("Your privacy"), std::string::npos) << notice;
  const auto settings = between(run.output, "tap kanalytics.privacy.onboarding.reviewprivacy.title", "back");
  EXPECT_NE(settings.find("KAnalyticsPIIManagerController"), std::string::npos) << settings;
  EXPECT_EQ(settings.find("Your privacy"), std::string::npos) << settings;
  EXPECT_NE(between(run.output, "back", "shake").find("PVAuthHomeViewController"), std::string::npos) << run.output;
  // The report took the SDK's log file, with the line it wrote for the account's registration.
  const auto reports = kelo.analyticsService().feedback().reports();
  ASSERT_EQ(reports.size(), 1u) << run.output;
  ASSERT_EQ(reports.front().logs.size(), 1u) << run.output;
  const auto& log = reports.front().logs.front().text;
  EXPECT_NE(log.find(" [debug] KANetworking.cpp:"), std::string::npos) << log;
  EXPECT_NE(log.find("Request made -> POST https://analytics.kelo.test/api/kanalytic/v3/reguser?"), std::string::npos)
      << log;
  // The line names the address only: neither the API key nor the account goes into the log.
  EXPECT_EQ(log.find(localkelo::AnalyticsService::kApiKey), std::string::npos) << log;
  EXPECT_EQ(log.find("asha@kelo.test"), std::string::npos) << log;
}

}  // namespace
}  // namespace shelltest
