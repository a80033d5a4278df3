#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "localkelo/analytics/AnalyticsService.h"
#include "tests/app/shell/DemoScriptFixture.h"

namespace shelltest {
namespace {

// The update demo against the local servers as the device shell prepares them, with the app's
// analytics calls bound to the SDK.
class UpdateDemoTest : public DemoScriptTest {
 protected:
  UpdateDemoTest() {
    deviceshell::ShellServers::prepareForSignIn(server());
    deviceshell::ShellServers::prepareAnalytics(kelo.analyticsService());
    bindAnalyticsSDK();
  }

  // The action words of the update statistics the server received, in order.
  std::vector<std::string> statisticActions() {
    std::vector<std::string> actions;
    for (const auto& query : kelo.analyticsService().updateStatistics()) {
      const auto at = query.find("action=");
      actions.push_back(query.substr(at + 7, query.find('&', at) - at - 7));
    }
    return actions;
  }
};

TEST_F(UpdateDemoTest, TheOfferShowsRemindsLaterAndOpensTheStore) {
  const auto run = runScript("demo-update.keyvant");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto firstStart = between(run.output, "screen", "alert \"Remind me later\"");
  EXPECT_NE(firstStart.find("Keyvant 3.0 is here"), std::string::npos) << run.output;
  EXPECT_NE(firstStart.find("Approve sign-ins faster."), std::string::npos);
  EXPECT_NE(firstStart.find("Skip"), std::string::npos);
  const auto secondStart = between(between(run.output, "alert \"Remind me later\"", "clock"), "screen");
  ASSERT_FALSE(secondStart.empty()) << run.output;
  EXPECT_EQ(secondStart.find("Keyvant 3.0 is here"), std::string::npos) << run.output;

  const auto updated = between(run.output, "alert Update", "wait");
  EXPECT_NE(updated.find(std::string("opens ") + deviceshell::ShellServers::kOfferedStoreAddress + "\n"),
            std::string::npos)
      << run.output;
  ASSERT_TRUE(pumpUntil([&] { return statisticActions().size() >= 4; }));
  EXPECT_EQ(statisticActions(), (std::vector<std::string>{"impression", "later", "impression", "download"}));
  for (const auto& query : kelo.analyticsService().updateStatistics()) {
    EXPECT_NE(query.find("updateId=301"), std::string::npos) << query;
  }
}

// The shell's analytics server asked for the SDK's own update screen: the next start shows it,
// and "Remind me later" closes it and tells the server.
TEST_F(UpdateDemoTest, TheUpdateScreenShowsAndRemindsLater) {
  const auto script = device.path() / "update-screen.keyvant";
  std::ofstream(script) << "tap \"Sign in\"\nwait\ntap \"Share with my identity\"\nwait\n"
                           "analytics-server update-screen\nrelaunch\nwait\ntap \"Remind me later\"\nwait\n";
  const auto run = runScriptFile(script);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto screen = between(run.output, "relaunch", "tap \"Remind me later\"");
  for (const auto* text : {"Label \"Keyvant 3.0 is here\"", "TextView \"Approve sign-ins faster.\"",
                           "Button \"Update\"", "Button \"Remind me later\"", "Button \"Skip\""}) {
    EXPECT_NE(screen.find(text), std::string::npos) << text << "\n" << run.output;
  }
  EXPECT_EQ(between(run.output, "tap \"Remind me later\"").find("Keyvant 3.0 is here"), std::string::npos)
      << run.output;
  ASSERT_TRUE(pumpUntil([&] { return statisticActions().size() >= 2; }));
  EXPECT_EQ(statisticActions(), (std::vector<std::string>{"impression", "later"}));
}

// With the app passcode on, a start shows the lock alone: the offer, as a platform alert or as the
// SDK's own update screen, waits through a failed owner check and shows over home once the owner
// has passed it.
TEST_F(UpdateDemoTest, TheOfferWaitsBehindTheLockUntilTheOwnerCheckPasses) {
  const auto script = device.path() / "update-locked.keyvant";
  std::ofstream(script) << "tap \"Sign in\"\nwait\ntap \"Share with my identity\"\nwait\n"
                           "tap coachMarkHint\ntap coachMarkHint\ntap Settings\nrow Security\n"
                           "tap switchPassCode\nowner-check allow\nwait\n"
                           "relaunch\nwait\nscreen\nowner-check deny\nwait\nscreen\ntap OK\nowner-check allow\nwait\nscreen\n"
                           "alert \"Remind me later\"\nwait\nclock +86460\nanalytics-server update-screen\n"
                           "relaunch\nwait\nscreen\nowner-check allow\nwait\nscreen\ntap \"Remind me later\"\nwait\n";
  const auto run = runScriptFile(script);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const struct {
    const char* what;
    std::string locked;
    std::string passed;
  } starts[] = {
      {"the platform alert", between(run.output, "relaunch", "tap OK"),
       between(run.output, "tap OK", "alert \"Remind me later\"")},
      {"the update screen", between(run.output.substr(run.output.rfind("> relaunch")), "relaunch", "owner-check"),
       between(run.output.substr(run.output.rfind("> relaunch")), "owner-check allow", "tap")},
  };
  for (const auto& start : starts) {
    SCOPED_TRACE(start.what);
    EXPECT_NE(start.locked.find("Label \"Keyvant is locked\""), std::string::npos) << start.locked;
    EXPECT_EQ(start.locked.find("Keyvant 3.0 is here"), std::string::npos) << "nothing over the lock: " << start.locked;
    const auto shown = start.passed.substr(start.passed.rfind("> screen"));
    EXPECT_NE(shown.find("Keyvant 3.0 is here"), std::string::npos) << shown;
    EXPECT_NE(shown.find("PVAuthHomeViewController"), std::string::npos) << "over home: " << shown;
    EXPECT_EQ(shown.find("Keyvant is locked"), std::string::npos) << shown;
  }
  ASSERT_TRUE(pumpUntil([&] { return statisticActions().size() >= 4; }));
  EXPECT_EQ(statisticActions(), (std::vector<std::string>{"impression", "later", "impression", "later"}));
}

}  // namespace
}  // namespace shelltest
