#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "tests/app/shell/DemoScriptFixture.h"

namespace shelltest {
namespace {

// What a running change shows over the screen that started it.
constexpr const char* kOverlay = "Image loadMoreAnimation3 (animating)";
constexpr const char* kCovered = "is covered by another view";

// From home: Asha's tablet becomes her primary device, so that her sign-out is asked in a pop-up and
// not on the MFA card.
const std::string kTabletPrimary =
    "tap Devices\nwait\ntap coachMarkHint\nrow \"Asha's Tablet\"\ntap \"Make primary\"\ntap OK\nwait\nback\n";
const std::string kDeviceDeletion = "tap Devices\nwait\ntap coachMarkHint\nrow \"Asha's Tablet\"\ntap Delete\ntap OK\n";
const std::string kSettingsSignOut = "tab Settings\nrow \"Sign out\"\ntap \"SIGN OUT\"\n";
const std::string kDeskSignOut = "tap \"Sign out\" in Desk\ntap OK\n";
const std::string kSessionsDeskSignOut = "tap \"Active sessions\"\nwait\ntap coachMarkHint\n" + kDeskSignOut;
const std::string kReleaseTheFirst = "accounts-server release\nwait\n";

std::string appsTabAndBackTo(const std::string& tab) { return "tab Apps\nwait\ntab " + tab + "\n"; }

// A change Asha Rao starts from her home, whose reply the accounts server holds, and a road that
// reaches its control again while it runs.
struct HeldChange {
  std::string name;
  // From home, what comes before: another change held on a screen then left, say.
  std::string before;
  // Up to the tap that sends the change.
  std::string road;
  // A part of the change's path, which no request the road sends before it holds.
  std::string pathPart;
  // What happens while it runs before its control is reached again: a trip to another tab, the
  // answer to a change of a screen left (the reply held first is the first released).
  std::string meanwhile;
  // The control again, from where it was or another place.
  std::string again;
  // Why the shell refuses the first step of `again`.
  std::string refusal;
  // What the screen shows of the change while it runs, as `again` is refused.
  std::string shownMeanwhile;
  // The requests to `pathPart` the server receives in all.
  std::size_t sent = 1;
};

void PrintTo(const HeldChange& change, std::ostream* out) { *out << change.name; }

const HeldChange kChanges[] = {
    {"DeviceDelete", "", kDeviceDeletion, "/self/device/", "", "row \"Asha's Tablet\"\ntap Delete\ntap OK\n", kCovered,
     kOverlay},
    {"DeviceMakePrimary", "",
     "tap Devices\nwait\ntap coachMarkHint\nrow \"Asha's Tablet\"\ntap \"Make primary\"\ntap OK\n", "/primary", "",
     "row \"Asha's Tablet\"\ntap \"Make primary\"\ntap OK\n", kCovered, kOverlay},
    {"SignOut", kTabletPrimary, kSettingsSignOut, "/logout", "", "row \"Sign out\"\ntap \"SIGN OUT\"\n", kCovered,
     kOverlay},
    {"RecoveryNumberDelete", "", "tab Settings\nrow Recovery\nwait\ntap Delete in \"+91 98450 00001\"\ntap DELETE\n",
     "/mfamobile/em-asha-1", "", "tap Delete in \"+91 98450 00001\"\ntap DELETE\n", "is disabled",
     "ActivityIndicator (animating)"},
    {"SessionSignOut", "", kSessionsDeskSignOut, "/websessions/", "", kDeskSignOut, kCovered, kOverlay},
    // Another change's answer, on a screen left, takes away only its own overlay.
    {"SessionSignOutAfterADeletionLeft", "accounts-server hold /self/device/\n" + kDeviceDeletion + "back\n",
     kSessionsDeskSignOut, "/websessions/", kReleaseTheFirst, kDeskSignOut, kCovered, kOverlay},
    {"SignOutAfterASessionSignOutLeft",
     kTabletPrimary + "accounts-server hold /websessions/\n" + kSessionsDeskSignOut + "back\n", kSettingsSignOut,
     "/logout", kReleaseTheFirst, "row \"Sign out\"\ntap \"SIGN OUT\"\n", kCovered, kOverlay},
    // The second sign-out's overlay leaves the first's.
    {"SessionSignOutBesideAnother", "", kSessionsDeskSignOut, "/websessions/",
     "accounts-server hold /websessions/\nitem 0.1\ntap \"Sign out\" in Laptop\ntap OK\n", "item 0.0\n" + kDeskSignOut,
     kCovered, kOverlay, 2},
    // The launcher of the Apps tab shows and takes away an overlay of its own at each visit.
    {"SignOutAfterTheAppsTab", kTabletPrimary, kSettingsSignOut, "/logout", appsTabAndBackTo("Settings"),
     "row \"Sign out\"\ntap \"SIGN OUT\"\n", kCovered, kOverlay},
    {"RestrictSignInAfterTheAppsTab", "", "tab Settings\nrow Security\ntap switchRestrictSignin\ntap \"RESTRICT NOW\"\n",
     "/modeupdate", appsTabAndBackTo("Settings"), "tap switchRestrictSignin\ntap REMOVE\n", kCovered, kOverlay},
    {"QRApprovalAfterTheAppsTab", "attempt 1001 qr --token q1 --no-push\n",
     "tap Scan\nwait\nscan code=q1&url=https://accounts.kelo.test&kuid=1001\n", "pushstatus", appsTabAndBackTo("Home"),
     "tap Scan\n", kCovered, kOverlay},
    // The account's sign-out reached again from the chooser: the account shows as leaving.
    {"SignOutFromTheChooser", kTabletPrimary, kSettingsSignOut, "/logout",
     "open-url kkvmdm://open?showscreen=switchaccounts\ntap Manage\n", "tap buttonClose in \"Asha Rao\"\n",
     "is disabled", "Button \"Sign out\" (disabled)"},
    // Save stands in the navigation bar, outside the overlay over the form.
    {"ProfileSaveFromTheBar", "tab Settings\ntap \"Edit profile\"\nwait\ntype fieldNickName \" R\"\n", "tap Save\n",
     "/profile", "", "tap Save\n", "is disabled", "BarButton \"Save\" (disabled)"},
};

class RequestOnceRoadFixture : public DemoScriptTest {
 protected:
  RequestOnceRoadFixture() {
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

// Each road starts from Asha on home: the phone made once for the suite, each road on a copy of it.
class RequestOnceRoadTest : public RequestOnceRoadFixture, public ::testing::WithParamInterface<HeldChange> {
 protected:
  static void SetUpTestSuite() { preparePhone<RequestOnceRoadFixture>(kAshaOnHomeCommands); }
  static void TearDownTestSuite() { forgetPreparedPhone(); }
};

// While a change to the server runs, the control that started it cannot start it again wherever
// it is reached: the screen shows that it runs, the tap is refused, and the server receives the
// change once. Typed at the shell, which goes on past the refused tap: once its held answers are
// released, the change answers once and what showed it running goes.
TEST_P(RequestOnceRoadTest, TheControlIsRefusedWhileItsChangeRuns) {
  const auto& change = GetParam();
  const auto& again = change.again;
  std::string release;
  for (std::size_t held = 0; held < change.sent; ++held) release += "accounts-server release\nwait\n";
  const auto run = typeAtShell(change.before + "accounts-server hold " + change.pathPart + "\n" + change.road +
                               change.meanwhile + again + "screen # refused\nwait\n" + release + "screen # answered\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.output;
  const auto refusedAt = run.output.find("error: ");
  ASSERT_NE(refusedAt, std::string::npos) << run.output;
  EXPECT_NE(run.output.find(change.refusal, refusedAt), std::string::npos) << run.output.substr(refusedAt);
  const auto refused = lastStep(run.output, "screen # refused");
  // The steps of the road again after the refused one find the control no more than it did; nothing
  // fails once the answers are released.
  EXPECT_EQ(run.output.find("error: ", run.output.find("> screen # refused")), std::string::npos)
      << run.output.substr(run.output.find("> screen # refused"));
  EXPECT_NE(refused.find(change.shownMeanwhile), std::string::npos) << refused;

  const auto answered = lastStep(run.output, "screen # answered");
  for (const auto* running : {kOverlay, "ActivityIndicator (animating)"}) {
    EXPECT_EQ(answered.find(running), std::string::npos) << running << "\n" << answered;
  }
  EXPECT_EQ(changesTo(change.pathPart), change.sent) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Changes, RequestOnceRoadTest, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return info.param.name; });

using RequestOnceBackRoadTest = RequestOnceRoadFixture;

// Back stays in reach under the overlay of a held deletion: the person leaves, and the deletion is
// sent once and ends without a trace on the screens left or shown.
TEST_F(RequestOnceBackRoadTest, BackLeavesAHeldDeletionThatIsSentOnce) {
  const auto run = runRoad(kAshaOnHomeCommands + ("accounts-server hold /self/device/\n" + kDeviceDeletion) +
                           "back\n" + kReleaseTheFirst);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto covered = lastStep(run.output, "tap OK");
  EXPECT_NE(covered.find(kOverlay), std::string::npos) << covered;
  const auto left = between(run.output, "back", "accounts-server release");
  EXPECT_EQ(left.find("PVDevicesViewController"), std::string::npos) << left;
  EXPECT_EQ(left.find(kOverlay), std::string::npos) << left;
  const auto ended = lastStep(run.output, "wait");
  EXPECT_NE(ended.find("PVAuthHomeViewController"), std::string::npos) << ended;
  EXPECT_EQ(ended.find(kOverlay), std::string::npos) << ended;
  EXPECT_EQ(ended.find("deleted"), std::string::npos) << ended;
  EXPECT_EQ(changesTo("/self/device/"), 1u) << run.output;
}

}  // namespace
}  // namespace shelltest
