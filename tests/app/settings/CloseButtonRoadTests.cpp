#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "tests/app/shell/DemoScriptFixture.h"

namespace settingstest {
namespace {

// A screen opened on the shell's road, then left by its close button, tapped by the name the
// screen prints: the screen it was opened from is back.
struct CloseRoad {
  const char* name;
  const char* opening;
  const char* closeTap;
  const char* shownAfter;
  const char* closedScreen;
};

std::ostream& operator<<(std::ostream& out, const CloseRoad& road) { return out << road.name; }

// Asha signs in, then Ravi Kumar, who has no recovery yet; each first home asks how usage may be
// shared and tours its modes, tapped away.
constexpr const char* kRaviSignedIn =
    "tap \"Sign in\"\nwait\ntap \"Share with my identity\"\nwait\ntap coachMarkHint\ntap coachMarkHint\n"
    "open-url kkvmdm://open?showscreen=switchaccounts\ntap Add\nwait\ntap \"Share with my identity\"\nwait\n"
    "tap coachMarkHint\ntap coachMarkHint\n";

class CloseButtonRoadTest : public shelltest::DemoScriptTest, public ::testing::WithParamInterface<CloseRoad> {
 protected:
  CloseButtonRoadTest() {
    deviceshell::ShellServers::prepareForSignIn(server());
    bindAnalyticsSDK();
  }
};

TEST_P(CloseButtonRoadTest, TheCloseButtonLeadsBack) {
  const auto& road = GetParam();
  const auto script = device.path() / "close.keyvant";
  std::ofstream(script) << kRaviSignedIn << road.opening << "tap " << road.closeTap << "\nwait\n";
  const auto run = runScriptFile(script);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto closed = run.output.substr(run.output.rfind(std::string("> tap ") + road.closeTap));
  EXPECT_NE(closed.find(road.shownAfter), std::string::npos) << closed;
  EXPECT_EQ(closed.find(road.closedScreen), std::string::npos) << closed;
}

INSTANTIATE_TEST_SUITE_P(
    EveryClose, CloseButtonRoadTest,
    ::testing::Values(
        CloseRoad{"ChangePassword", "tap Settings\ntap \"Change password\"\n", "close_icon", "PVSettingsViewController",
                  "PVChangePasswordViewController"},
        CloseRoad{"AccountRecovery", "tap \"Set up account recovery\"\n", "close", "PVAuthHomeViewController",
                  "PVRecoveryViewController"},
        CloseRoad{"RecoveryNumber", "tap \"Set up account recovery\"\ntap buttonEnableBackupNumber\n", "close",
                  "PVAuthHomeViewController", "PVRecoveryViewController"},
        CloseRoad{"SettingsPassphrase", "tap Settings\nrow Recovery\nwait\ntap \"Set passphrase\"\n", "Close",
                  "PVSettingsRecoveryController", "PVPassphraseViewController"},
        CloseRoad{"AccountChooser", "tap Settings\ntap Manage\n", "Close", "PVSettingsViewController",
                  "PVAccountChooserViewController"}),
    [](const ::testing::TestParamInfo<CloseRoad>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace settingstest
