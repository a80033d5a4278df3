#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "tests/app/shell/DemoScriptFixture.h"

namespace shelltest {
namespace {

// A change Asha Rao starts from her home, whose reply the accounts server holds, and the taps that
// would start it again meanwhile.
struct HeldChange {
  const char* name;
  // From home, up to the tap that sends the change.
  const char* road;
  // A part of the change's path, which no request the road sends before it holds.
  const char* pathPart;
  // The same control's road again, while the first one runs.
  const char* again;
  // Why the shell refuses the first step of `again`.
  const char* refusal;
  // What the screen shows of the change while it runs, besides the loading overlay; none when empty.
  const char* shownMeanwhile;
};

void PrintTo(const HeldChange& change, std::ostream* out) { *out << change.name; }

const HeldChange kChanges[] = {
    {"DeviceDelete", "tap Devices\nwait\ntap coachMarkHint\nrow \"Asha's Tablet\"\ntap Delete\ntap OK\n",
     "/self/device/", "row \"Asha's Tablet\"\ntap Delete\ntap OK\nwait\n", "is covered by another view", ""},
    {"DeviceMakePrimary",
     "tap Devices\nwait\ntap coachMarkHint\nrow \"Asha's Tablet\"\ntap \"Make primary\"\ntap OK\n", "/primary",
     "row \"Asha's Tablet\"\ntap \"Make primary\"\ntap OK\nwait\n", "is covered by another view", ""},
    // The tablet made primary first: this phone's sign-out is asked in a pop-up, not on the MFA card.
    {"SignOut",
     "tap Devices\nwait\ntap coachMarkHint\nrow \"Asha's Tablet\"\ntap \"Make primary\"\ntap OK\nwait\nback\n"
     "tab Settings\nrow \"Sign out\"\ntap \"SIGN OUT\"\n",
     "/logout", "row \"Sign out\"\ntap \"SIGN OUT\"\nwait\n", "is covered by another view", ""},
    {"RecoveryNumberDelete", "tab Settings\nrow Recovery\nwait\ntap Delete in \"+91 98450 00001\"\ntap DELETE\n",
     "/mfamobile/em-asha-1", "tap Delete in \"+91 98450 00001\"\ntap DELETE\nwait\n", "is disabled",
     "ActivityIndicator (animating)"},
};

class RequestOnceRoadTest : public DemoScriptTest, public ::testing::WithParamInterface<HeldChange> {
 protected:
  RequestOnceRoadTest() {
    deviceshell::ShellServers::prepareForSignIn(server());
    bindAnalyticsSDK();
  }

  // The changes the accounts server received whose path holds `pathPart`.
  std::size_t changesTo(const std::string& pathPart) {
    const auto requests = kelo.accounts().requests();
    return static_cast<std::size_t>(std::ranges::count_if(requests, [&](const auto& request) {
      return request.method != "GET" && request.path.find(pathPart) != std::string::npos;
    }));
  }
};

// While a change to the server runs, the control that started it cannot start it again: the screen
// shows it runs, the second tap is refused, and the server receives the change once.
TEST_P(RequestOnceRoadTest, ASecondTapWhileTheChangeRunsSendsNothing) {
  const auto& change = GetParam();
  const auto run = runRoad(std::string(kAshaOnHomeCommands) + "accounts-server hold " + change.pathPart + "\n" +
                           change.road + change.again);
  EXPECT_EQ(run.status, deviceshell::DeviceShell::kStepFailed) << run.errors << run.output;
  EXPECT_NE(run.errors.find(change.refusal), std::string::npos) << run.errors;
  const auto sent = lastStep(run.output, std::string(change.road).substr(std::string(change.road).rfind("tap ")));
  EXPECT_NE(sent.find(change.shownMeanwhile), std::string::npos) << sent;
  EXPECT_EQ(changesTo(change.pathPart), 1u) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Changes, RequestOnceRoadTest, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// Back stays in reach under the overlay of a held deletion: the person leaves, and the deletion is
// sent once and ends without a trace on the screen left.
TEST_F(RequestOnceRoadTest, BackLeavesAHeldDeletionThatIsSentOnce) {
  const auto& deletion = kChanges[0];
  const auto run = runRoad(std::string(kAshaOnHomeCommands) + "accounts-server hold " + deletion.pathPart + "\n" +
                           deletion.road + "back\naccounts-server release\nwait\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto left = between(run.output, "back", "accounts-server release");
  EXPECT_EQ(left.find("PVDevicesViewController"), std::string::npos) << left;
  const auto ended = between(run.output, "wait");
  EXPECT_EQ(ended.find("loadingOverlayBlocker"), std::string::npos) << ended;
  EXPECT_EQ(changesTo(deletion.pathPart), 1u) << run.output;
}

}  // namespace
}  // namespace shelltest
