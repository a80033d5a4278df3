#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "KAnalytics/common/KAPIIManager.h"
#include "KAnalytics/common/KAProcessState.h"
#include "KAnalytics/common/KAnalytics.h"
#include "app/AnalyticsSDKFacade.h"
#include "app/KAEventsExtension.h"
#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "localkelo/analytics/AnalyticsService.h"
#include "tests/app/shell/DemoScriptFixture.h"

namespace shelltest {
namespace {

// The analytics demo on a phone the app was never started on, with the app's analytics calls
// bound to the SDK, against the local servers as the device shell prepares them.
class AnalyticsDemoTest : public DemoScriptTest {
 protected:
  AnalyticsDemoTest() {
    kanalytics::forgetProcessState();
    deviceshell::ShellServers::prepareForSignIn(server());
    app = std::make_shared<keyvant::AppDelegate>(std::make_shared<keyvant::AnalyticsSDKFacade>());
  }
  ~AnalyticsDemoTest() override { kanalytics::forgetProcessState(); }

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
  ASSERT_TRUE(pumpUntil([&] { return kanalytics::KAPIIManager::sharedManager().kauid() == user.kauid; }));

  // The shell took its routes with it: the app's hosts lead to the local servers again.
  routeServers();
  trustServers();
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

}  // namespace
}  // namespace shelltest
