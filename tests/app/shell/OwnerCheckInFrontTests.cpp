#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "tests/app/shell/DemoScriptFixture.h"
#include "tests/app/shell/ScreenLanding.h"

namespace shelltest::ownercheck {
namespace {

// The owner check a person passes is the one in front of them: the notification's while it shows,
// the app's lock only once the app is in front again. Asha Rao (current) and Ravi Kumar, whose
// approvals ask for the check, with the app passcode on; the app starts anew with its lock and the
// lock's check waiting, and goes to the background unpassed. There Ravi's request is allowed from
// its notification, and the person passes the one check they see: his. Through the device shell
// against the test's servers.

constexpr const char* kLockScreen = "PVBiometricViewController";
constexpr const char* kLocked = "Keyvant is locked";
constexpr const char* kCheckShown = "OwnerCheck \"Authenticate\"";
constexpr const char* kTabs = "PVTabBarController";
constexpr const char* kChooser = "PVAccountChooserViewController";
constexpr const char* kOffer = "Keyvant 3.0 is here";
constexpr const char* kSaid = "Your session has expired";

std::string ravisRequest(const std::string& token) {
  return R"({"aps": {"alert": {"title": "Sign-in attempt"}, "category": "SIGNIN_PUSH"}, "rfid": "tokenid=)" +
         token + R"(&kuid=1002&url=https%3A%2F%2Faccounts.kelo.test&city=Pune&browser=Chrome&os=Mac"})";
}

struct Road {
  const char* name;
  // Before the start: what waits for the app at its next start.
  std::string beforeStart;
  // While the app is away, before Ravi's request.
  std::string away;
  // Back at the front, and past the lock's own check.
  Landing back;
  Landing past;
};

void PrintTo(const Road& road, std::ostream* os) { *os << road.name; }

class OwnerCheckInFront : public DemoScriptTest, public ::testing::WithParamInterface<Road> {
 protected:
  OwnerCheckInFront() {
    deviceshell::ShellServers::prepareForSignIn(server());
    deviceshell::ShellServers::prepareAnalytics(kelo.analyticsService());
    bindAnalyticsSDK();
  }
};

TEST_P(OwnerCheckInFront, TheNotificationsCheckIsPassedAndTheLockStandsAtTheReturn) {
  const auto& road = GetParam();
  // What the server made of Ravi's request once the person passed the one check they saw.
  std::optional<std::int64_t> answeredStatus;
  alsoAfterEachStep([&](const std::string& step) {
    if (step != "screen # answered") return;
    if (const auto attempt = server().attempts().find("r1")) answeredStatus = attempt->status;
  });
  const auto script = device.path() / "road.keyvant";
  std::ofstream(script)
      << "tap \"Sign in\"\nwait\ntap \"Share with my identity\"\nwait\ntap coachMarkHint\ntap coachMarkHint\n"
         "open-url kkvmdm://open?showscreen=switchaccounts\ntap Add\nwait\n"
         "tap \"Share with my identity\"\nwait\n"
         "open-url kkvmdm://open?showscreen=switchaccounts\nrow \"Asha Rao\"\ntap OK\nwait\n"
         "tab Settings\nrow Security\ntap switchPassCode\nowner-check allow\nwait\n"
      << road.beforeStart << settledScreen("relaunch", "started") << "background\n"
      << road.away
      // The extension counts its signatures' nonces from the clock.
      << "clock +5\nattempt 1002 push --token r1 --no-push\npush --extension " << ravisRequest("r1")
      << "\ntap Allow\n"
      << settledScreen("", "asked") << settledScreen("owner-check allow", "answered")
      << settledScreen("foreground", "back") << settledScreen("owner-check allow", "past the lock");
  const auto run = runScriptFile(script, KEYVANT_NOTIFICATION_EXTENSION);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  expectLanding(run.output, "started", {kLockScreen, {kLocked, kCheckShown}, {kTabs}});
  // Away, the one check shown is the notification's; the lock's waits out of sight.
  expectLanding(run.output, "asked", {"Home screen", {kCheckShown}, {kLocked}});
  EXPECT_EQ(answeredStatus, 1) << "his request allowed with the check the person passed";
  const auto answered = printedAt(run.output, "screen # answered");
  EXPECT_NE(answered.find("Home screen"), std::string::npos) << answered;
  EXPECT_EQ(answered.find(kCheckShown), std::string::npos) << "the lock's check out of sight: " << answered;
  expectLanding(run.output, "back", road.back);
  expectLanding(run.output, "past the lock", road.past);
}

const Road kRoads[] = {
    {"NothingElseWaits",
     "",
     "",
     {kLockScreen, {kLocked, kCheckShown}, {kTabs, "asha@kelo.test"}},
     {kTabs, {"PVAuthHomeViewController", "asha@kelo.test"}, {kLocked, kCheckShown}}},
    // The server signs Asha out meanwhile, and the update is offered at the start a day on: the
    // return meets her sign-out, and neither the screens it leads to nor the offer show before the
    // lock's check passes.
    {"TheCurrentAccountSignedOutAndAnUpdateOffered",
     "analytics-server update-screen\nclock +86460\n",
     "accounts-server sign-out 1001\n",
     {kLockScreen, {kLocked, kCheckShown}, {kTabs, kChooser, kOffer, kSaid}},
     {kChooser, {"Ravi Kumar"}, {"asha@kelo.test", kLocked, kCheckShown}}},
};

INSTANTIATE_TEST_SUITE_P(Roads, OwnerCheckInFront, ::testing::ValuesIn(kRoads),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace shelltest::ownercheck
