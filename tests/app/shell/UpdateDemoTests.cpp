#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "localkelo/analytics/AnalyticsService.h"
#include "platform/device/DeviceProfile.h"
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

  // Asha signed in, home's tour closed and the app passcode turned on.
  static constexpr const char* kLockedCommands =
      "tap \"Sign in\"\nwait\ntap \"Share with my identity\"\nwait\ntap coachMarkHint\ntap coachMarkHint\n"
      "tap Settings\nrow Security\ntap switchPassCode\nowner-check allow\nwait\n";

  // The action words of the update statistics the server received, in order.
  std::vector<std::string> statisticActions() {
    std::vector<std::string> actions;
    for (const auto& query : kelo.analyticsService().updateStatistics()) {
      const auto at = query.find("action=");
      actions.push_back(query.substr(at + 7, query.find('&', at) - at - 7));
    }
    return actions;
  }
  // Those words once `count` have come, sorted: two offers shown in one turn report in either order.
  std::vector<std::string> sortedStatisticActions(std::size_t count) {
    pumpUntil([&] { return statisticActions().size() >= count; });
    auto actions = statisticActions();
    std::ranges::sort(actions);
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
  std::ofstream(script)
      << kLockedCommands
      << "relaunch\nwait\nscreen\nowner-check deny\nwait\nscreen\ntap OK\nowner-check allow\nwait\nscreen\n"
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

// The offer comes again as the app comes to the front: behind the lock both offers wait, and each
// shows in turn once the owner has passed, none lost.
TEST_F(UpdateDemoTest, EveryOfferAskedBehindTheLockShowsInTurnOnceTheOwnerPasses) {
  const auto run =
      runRoad(std::string(kLockedCommands) +
              "relaunch\nwait\nbackground\nforeground\nwait\nscreen\nowner-check allow\nwait\n"
              "alert \"Remind me later\"\nwait\nscreen\nalert \"Remind me later\"\nwait\nscreen\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto locked = between(run.output, "foreground", "owner-check");
  EXPECT_NE(locked.find("Label \"Keyvant is locked\""), std::string::npos) << locked;
  EXPECT_EQ(locked.find("Keyvant 3.0 is here"), std::string::npos) << locked;
  const auto second = between(run.output, "alert \"Remind me later\"", "alert");
  EXPECT_NE(second.find("Keyvant 3.0 is here"), std::string::npos) << "the second offer: " << second;
  const auto last = run.output.substr(run.output.rfind("> screen"));
  EXPECT_EQ(last.find("Keyvant 3.0 is here"), std::string::npos) << last;
  EXPECT_EQ(sortedStatisticActions(4),
            (std::vector<std::string>{"impression", "impression", "later", "later"}));
}

// With the phone's biometrics locked out, OK on the lock brings the pop-up that says so. What the
// app asks to show while that pop-up is up, the shake's sheet and the offer again as the app comes
// to the front, waits behind the lock with the offer of the start; the pop-up closes, and all of
// it shows, in the order asked, once the owner has passed.
TEST_F(UpdateDemoTest, NothingShowsOverTheLockoutPopUpBeforeTheOwnerPasses) {
  const auto lockOut = [](bool lockedOut) {
    platform::device::DeviceProfile::update(
        [lockedOut](auto& settings) { settings.biometricsLockedOut = lockedOut; });
  };
  // Locked out once the passcode's own check is under way, until the pop-up's OK has closed it.
  int oks = 0;
  alsoAfterEachStep([&](const std::string& step) {
    if (step == "tap switchPassCode") lockOut(true);
    if (step == "tap OK" && ++oks == 2) lockOut(false);
  });
  const auto run =
      runRoad(std::string(kLockedCommands) +
              "relaunch\nwait\ntap OK\nwait\nshake\nbackground\nforeground\nwait\nscreen\n"
              "tap OK\nwait\nscreen\ntap OK\nowner-check allow\nwait\nscreen\n"
              "alert \"Remind me later\"\nalert Cancel\nalert \"Remind me later\"\nwait\nscreen\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  constexpr const char* kOffer = "Keyvant 3.0 is here";
  constexpr const char* kSheet = "What would you like to do?";
  const auto popUpUp = between(run.output, "screen", "tap OK");
  EXPECT_NE(popUpUp.find("Label \"Keyvant is locked\""), std::string::npos) << popUpUp;
  EXPECT_NE(popUpUp.find("Face ID is locked after too many failed attempts."), std::string::npos) << popUpUp;
  const auto popUpClosed = between(run.output.substr(run.output.find("> screen") + 1), "screen", "tap OK");
  EXPECT_NE(popUpClosed.find("Label \"Keyvant is locked\""), std::string::npos) << popUpClosed;
  for (const auto& locked : {popUpUp, popUpClosed}) {
    EXPECT_EQ(locked.find(kOffer), std::string::npos) << "nothing over the lock: " << locked;
    EXPECT_EQ(locked.find(kSheet), std::string::npos) << "nothing over the lock: " << locked;
  }

  const auto passed = between(run.output, "owner-check allow", "alert");
  const auto shown = passed.substr(passed.rfind("> screen"));
  EXPECT_NE(shown.find("PVTabBarController"), std::string::npos) << shown;
  const auto firstOffer = shown.find(kOffer);
  const auto sheet = shown.find(kSheet);
  const auto secondOffer = shown.rfind(kOffer);
  ASSERT_NE(sheet, std::string::npos) << shown;
  EXPECT_LT(firstOffer, sheet) << "in the order asked: " << shown;
  EXPECT_LT(sheet, secondOffer) << "in the order asked: " << shown;
  const auto last = run.output.substr(run.output.rfind("> screen"));
  EXPECT_EQ(last.find(kOffer), std::string::npos) << last;
  EXPECT_EQ(sortedStatisticActions(4),
            (std::vector<std::string>{"impression", "impression", "later", "later"}));
}

// The forced update takes the window's root for its own screen. Behind the lock it waits; once the
// owner has passed, it takes home's place, and the sheet the phone's shake asked for shows over it.
TEST_F(UpdateDemoTest, TheForcedUpdateScreenTakesTheLocksPlaceOnlyOnceTheOwnerPasses) {
  const auto run = runRoad(std::string(kLockedCommands) +
                           "analytics-server update-screen 3\nrelaunch\nwait\nshake\nwait\nscreen\n"
                           "owner-check allow\nwait\nscreen\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto locked = between(run.output, "relaunch", "owner-check");
  EXPECT_NE(locked.find("PVBiometricViewController\n  Label \"Keyvant is locked\""), std::string::npos)
      << locked;
  EXPECT_EQ(locked.find("Keyvant 3.0 is here"), std::string::npos)
      << "nothing in the lock's place: " << locked;
  EXPECT_EQ(locked.find("What would you like to do?"), std::string::npos)
      << "nothing over the lock: " << locked;
  const auto passed = run.output.substr(run.output.rfind("> screen"));
  EXPECT_EQ(passed.rfind("> screen\nKACustomAlertController\n", 0), 0U) << passed;
  EXPECT_NE(passed.find("Button \"Update\""), std::string::npos) << passed;
  EXPECT_NE(passed.find("ActionSheet\n  Message \"What would you like to do?\""), std::string::npos)
      << passed;
  ASSERT_TRUE(pumpUntil([&] { return !statisticActions().empty(); }));
  EXPECT_EQ(statisticActions(), (std::vector<std::string>{"impression"}));
}

}  // namespace
}  // namespace shelltest
