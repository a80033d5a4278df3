#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/MultiUserUtil/PVUserHandler.h"
#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "localkelo/accounts/AccountsReplies.h"
#include "localkelo/accounts/AccountsService.h"
#include "tests/app/shell/DemoScriptFixture.h"

namespace shelltest {
namespace {

constexpr const char* kOffline = "The Internet connection appears to be offline.";
constexpr const char* kInvalidToken = "Invalid OAuth token";

// A request of Asha's that fails while her session lives: her access token past its hour and the
// phone offline, the token server failing once, or a single 401. The request says its own failure,
// never what a success or an empty list would.
struct FailedRequestRoad {
  const char* name;
  // From where the row before left the app: what sends the request, until its answer.
  const char* road;
  std::vector<std::string> shown;
  std::vector<std::string> notShown;
  // What leaves the screen for the next row.
  const char* after;
};

std::string toast(const std::string& words) { return "Overlay\n  Label \"" + words + "\""; }

std::string loadFailure(const std::string& whatFailed, const std::string& why) {
  return "Label \"" + whatFailed + "\"\n      Label \"" + why + "\"\n      Button \"Try again\"";
}

const std::string kCardStays = "PVPushVerifyViewController (presented)";
const std::string kNickNameTyped = "TextField [fieldNickName] \"Asha Rao R\"";

// Asha's sessions shown, her profile form changed: then an hour on, and the phone offline.
constexpr const char* kBeforeTheRows =
    "tab Settings\ntap \"Edit profile\"\nwait\ntype fieldNickName \" R\"\ntab Home\n"
    "tap \"Active sessions\"\nwait\ntap coachMarkHint\nclock +3700\nnetwork offline\n";

const FailedRequestRoad kFailedRequestRoads[] = {
    {"session signed out, offline", "tap \"Sign out\" in Desk\ntap OK\nwait\n",
     {toast(kOffline), "Label \"Desk\""}, {"The session is signed out"}, "back\n"},
    {"sessions list, offline", "tap \"Active sessions\"\nwait\n",
     {loadFailure("Your sessions could not be loaded.", kOffline)}, {"no_session", "Label \"Desk\""}, "back\n"},
    {"devices list, offline", "tap Devices\nwait\n",
     {loadFailure("Your devices could not be loaded.", kOffline)}, {"Primary device"}, "back\n"},
    {"profile saved, offline", "tab Settings\ntap Save\nwait\n",
     {toast(kOffline), kNickNameTyped}, {"Success"}, "tab Home\n"},
    {"MFA saved, offline", "tap Edit\nwait\ntap switchPasswordless\ntap SAVE\nwait\n",
     {"Alert \"\"\n  Message \"" + std::string(kOffline) + "\"", "Switch \"switchPasswordless\" on"},
     {"Label \"Passwordless\""}, "alert OK\ntap nav_close\n"},
    {"codes synced, offline", "tab Authenticator\ntap Sync\ntype fieldPassphrase \"blue harbour\"\ntap Continue\nwait\n",
     {toast(kOffline), "PVPassphraseViewController (presented)"}, {"Passphrase saved"}, "tap Close\ntab Home\n"},
    {"request denied, offline",
     "network online\nattempt 1001 push --token failed-answer\nwait\nnetwork offline\ntap Deny\nwait\n",
     {toast(kOffline), kCardStays}, {"Sign-in denied"}, ""},
    {"request allowed, offline", "tap Allow\nwait\n",
     {"Alert\n  Message \"" + std::string(kOffline) + "\""}, {"Sign-in allowed"}, "alert OK\n"},
    {"request denied, token server failing", "network online\ntap Deny\nwait\n", {toast("Bad response"), kCardStays},
     {"Sign-in denied"}, ""},
    {"request denied, single 401", "tap Deny\nwait\n", {toast(kInvalidToken), kCardStays}, {"Sign-in denied"}, ""},
    {"request denied", "tap Deny\nwait\n", {toast("Sign-in denied")}, {kCardStays}, ""},
    {"profile saved, single 401", "tab Settings\ntap Save\nwait\n",
     {toast(kInvalidToken), kNickNameTyped}, {"Success"}, ""},
};

class FailedRequestRoadTest : public DemoScriptTest {
 protected:
  FailedRequestRoadTest() {
    deviceshell::ShellServers::prepareForSignIn(server());
    bindAnalyticsSDK();
  }
  static void SetUpTestSuite() { preparePhone<FailedRequestRoadTest>(kAshaOnHomeCommands); }
  static void TearDownTestSuite() { forgetPreparedPhone(); }

  std::size_t requestsOf(const std::string& method, const std::string& pathEnd) {
    const auto requests = kelo.accounts().requests();
    return static_cast<std::size_t>(std::ranges::count_if(requests, [&](const auto& request) {
      return request.method == method && request.path.ends_with(pathEnd);
    }));
  }
};

TEST_F(FailedRequestRoadTest, EachRoadSaysItsOwnFailureWhileTheSessionLives) {
  const std::string profilePath = "/api/v1/account/self/user/self/profile";
  // Offline requests never reach the server: these answer the first ones that do.
  kelo.accounts().answerNext("POST", "/oauth/v2/token", {localkelo::Response{500, "{}", "application/json", {}}});
  const auto refused = localkelo::AccountsReplies::errorList(401, "Z221", kInvalidToken);
  // The only requests of the road under the device's path that reach the server are its answers.
  kelo.accounts().answerNext("PUT", "/api/v1/account/self/user/self/device/*", {refused});
  kelo.accounts().answerNext("PUT", profilePath, {refused});

  std::string road = kBeforeTheRows;
  for (const auto& row : kFailedRequestRoads) {
    // The toasts of the row before have gone.
    road += std::string("clock +3\n") + row.road + "screen # " + row.name + "\n" + row.after;
  }
  const auto run = runRoad(road);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  for (const auto& row : kFailedRequestRoads) {
    SCOPED_TRACE(row.name);
    const auto screen = lastStep(run.output, std::string("screen # ") + row.name);
    for (const auto& words : row.shown) EXPECT_NE(screen.find(words), std::string::npos) << words << "\n" << screen;
    for (const auto& words : row.notShown) EXPECT_EQ(screen.find(words), std::string::npos) << words << "\n" << screen;
  }
  EXPECT_EQ(run.output.find("Your session has expired"), std::string::npos);
  EXPECT_TRUE(keyvant::PVUserHandler::shared()->getUser("1001"));
  // Each denial that went through was answered once, and the last one denied the sign-in.
  EXPECT_EQ(requestsOf("PUT", "/pushstatus"), 2u);
  EXPECT_EQ(server().attempts().find("failed-answer")->status, 0);
  EXPECT_EQ(requestsOf("PUT", profilePath), 1u);
}

// Backup codes that could not be had (a reply without them, the server failing, the phone offline,
// the owner check cancelled) say so in place of the list, with no warning over codes that are not there and nothing
// to share; "Try again" brings them.
TEST_F(FailedRequestRoadTest, BackupCodesThatFailedSayWhyAndTryAgainBringsThem) {
  kelo.accounts().answerNext("PUT", "/api/v1/account/self/user/self/backupcodes",
                             {localkelo::AccountsReplies::json(200, {{"status_code", 200}}),
                              localkelo::AccountsReplies::json(500, {{"status_code", 500}})});
  const auto run = runRoad(
      "tap \"Backup codes\"\nwait\nscreen # reply without codes\ntap \"Try again\"\nwait\nscreen # server error\n"
      "tap \"Try again\"\nwait\nscreen # codes\ntap OK\nback\n"
      "network offline\ntap \"Backup codes\"\nwait\nscreen # offline\nnetwork online\ntap \"Try again\"\nwait\n"
      "tap OK\nback\n"
      // Face ID on: the codes wait for the owner check.
      "tap Edit\nwait\ntap switchBiometric\nowner-check allow\ntap SAVE\nwait\n"
      "tap \"Backup codes\"\nowner-check cancel\nwait\nscreen # owner check cancelled\n"
      "tap \"Try again\"\nowner-check allow\nwait\nscreen # checked\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const struct {
    const char* step;
    const char* why;
  } failures[] = {{"reply without codes", "The data couldn't be read because it isn't in the correct format."},
                  {"server error", "Bad response"},
                  {"offline", kOffline},
                  {"owner check cancelled", "Verification failed"}};
  for (const auto& failed : failures) {
    SCOPED_TRACE(failed.step);
    const auto screen = lastStep(run.output, std::string("screen # ") + failed.step);
    EXPECT_NE(screen.find(loadFailure("Your backup codes could not be loaded.", failed.why)), std::string::npos)
        << screen;
    for (const auto* notShown : {"Each code works once", "Keep these codes safe", "Share", "Row 0.0"})
      EXPECT_EQ(screen.find(notShown), std::string::npos) << notShown << "\n" << screen;
  }
  for (const auto* came : {"codes", "checked"}) {
    SCOPED_TRACE(came);
    const auto screen = lastStep(run.output, std::string("screen # ") + came);
    for (const auto* shown : {"Label \"Each code works once. Keep them somewhere safe.\"", "Row 0.0", "Button \"Share\"",
                              "Label \"Keep these codes safe. Anyone who has them can sign in as you.\""})
      EXPECT_NE(screen.find(shown), std::string::npos) << shown << "\n" << screen;
    EXPECT_EQ(screen.find("could not be loaded"), std::string::npos) << screen;
  }
}

// A request's card stays while the server took no decision: a failing server (a 5xx, whatever its
// JSON says) leaves it to be answered again, as offline and a single 401 do; a 4xx is the server's
// decision, which closes it.
TEST_F(FailedRequestRoadTest, ACardStaysWhileTheServerFailsAndClosesOnItsDecision) {
  kelo.accounts().answerNext(
      "PUT", "/api/v1/account/self/user/self/device/*",
      {localkelo::AccountsReplies::errorList(500, "Z500", "Something went wrong"),
       localkelo::AccountsReplies::json(503, {{"error", "Service unavailable"}}),
       localkelo::AccountsReplies::errorList(400, "Z400", "This sign-in was already answered")});
  const struct {
    const char* step;
    const char* road;
    std::vector<std::string> shown;
    std::vector<std::string> notShown;
  } steps[] = {
      {"denied, server failing",
       "attempt 1001 push --token server-failing\nwait\ntap Deny\nwait\n",
       {toast("Something went wrong"), kCardStays},
       {"Sign-in denied"}},
      {"allowed, server unavailable",
       "clock +3\ntap Allow\nwait\n",
       {"Alert\n  Message \"Service unavailable\""},
       {"Sign-in allowed"}},
      {"after the alert", "alert OK\n", {kCardStays, "Button \"Allow\""}, {"Sign-in allowed"}},
      {"denied, already answered",
       "clock +3\ntap Deny\nwait\n",
       {toast("This sign-in was already answered")},
       {kCardStays, "Sign-in denied"}},
  };
  std::string road;
  for (const auto& step : steps) road += std::string(step.road) + "screen # " + step.step + "\n";
  const auto run = runRoad(road);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  for (const auto& step : steps) {
    SCOPED_TRACE(step.step);
    const auto screen = lastStep(run.output, std::string("screen # ") + step.step);
    for (const auto& words : step.shown)
      EXPECT_NE(screen.find(words), std::string::npos) << words << "\n" << screen;
    for (const auto& words : step.notShown)
      EXPECT_EQ(screen.find(words), std::string::npos) << words << "\n" << screen;
  }
  EXPECT_EQ(requestsOf("PUT", "/pushstatus"), 3u);
}

// A change of password kept open past the session-expired pop-up says, at its next Done, that the
// session expired.
TEST_F(FailedRequestRoadTest, ChangePasswordPastTheSessionExpiredPopUpSaysTheSessionExpired) {
  const auto run = runRoad(
      "tab Settings\ntap \"Change password\"\ntype fieldPassword Asha-password\ntap Next\n"
      "type fieldPassword \"a new password\"\naccounts-server sign-out 1001\ntap Done\nwait\ntap OK\nwait\n"
      "clock +3\ntap fieldPassword\ntap Done\nwait\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto again = lastStep(run.output, "tap Done");
  EXPECT_NE(again.find(toast("Your session has expired. Please sign in again.")), std::string::npos) << again;
  EXPECT_EQ(again.find("No device is registered"), std::string::npos) << again;
}

}  // namespace
}  // namespace shelltest
