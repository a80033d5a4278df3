#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVUtil.h"
#include "app/otp/OTPGenerator.h"
#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "localkelo/accounts/AccountsService.h"
#include "tests/app/shell/DemoScriptFixture.h"

namespace shelltest {
namespace {

// The sign-in push of the attempt `token` for Asha Rao, as the accounts server sends it.
std::string signInPush(const std::string& token) {
  return R"({"aps":{"alert":"New sign-in","category":"SIGNIN_PUSH"},"rfid":"tokenid=)" + token +
         R"(&kuid=1001&url=https%3A%2F%2Faccounts.kelo.test&city=Chennai"})";
}

// States of the phone around the app that the shell makes, each taken by the app's own road: a
// fresh phone with Asha Rao signed in, against the accounts server as the shell prepares it.
class PhoneStateRoadTest : public DemoScriptTest {
 protected:
  PhoneStateRoadTest() {
    deviceshell::ShellServers::prepareForSignIn(server());
    bindAnalyticsSDK();
  }

  // The code of this phone's own secret for the account at `unixSeconds`, as the phone shows it.
  std::string codeAt(const std::string& kuid, std::int64_t unixSeconds) {
    const auto registration =
        server().devices().findOnPhone(kuid, keyvant::PVUtil::shared()->deviceToken().value_or(""));
    const auto code =
        keyvant::OTPGenerator::totp(registration ? registration->totpSecret : "", {}, unixSeconds)
            .value_or("");
    return code.substr(0, 3) + " " + code.substr(3);
  }
};

// The notification of a sign-in push tapped while the app is in the background brings it to the
// front on the request's card; tapped while the app does not run, it launches the app, which opens
// the card over its first screen and the tabs once it is answered.
TEST_F(PhoneStateRoadTest, ATappedNotificationOpensTheAppOnItsRequestFromTheBackgroundOrCold) {
  const auto run = runRoad(std::string(kAshaOnHomeCommands) +
                           "attempt 1001 push --token warm --no-push\nbackground\n"
                           "tap-notification " +
                           signInPush("warm") +
                           "\ntap Allow\nwait\nalert Later\n"
                           "attempt 1001 push --token cold --no-push\n"
                           "tap-notification --cold " +
                           signInPush("cold") +
                           "\n"
                           "tap Allow\nwait\n");

  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto warm = between(run.output, "tap-notification {", "tap Allow");
  EXPECT_NE(warm.find("PVAuthHomeViewController"), std::string::npos) << warm;
  EXPECT_NE(warm.find("PVPushVerifyViewController (presented)"), std::string::npos) << warm;
  EXPECT_EQ(server().attempts().find("warm")->status, 1);
  const auto cold = between(run.output, "tap-notification --cold", "tap Allow");
  EXPECT_EQ(cold.find("PVAuthHomeViewController"), std::string::npos) << cold;
  EXPECT_NE(cold.find("PVInitialViewController\nPVPushVerifyViewController (presented)"), std::string::npos)
      << cold;
  EXPECT_EQ(server().attempts().find("cold")->status, 1);
  const auto answered = run.output.substr(run.output.rfind("> wait"));
  EXPECT_NE(answered.find("PVTabBarController"), std::string::npos) << answered;
}

// The owner check locked out: the check the app asks for is refused with the app's own words until
// the phone is unlocked, when the check is asked and answered again. Then the accounts server signs
// the account out: the app's next request is refused, and the app signs the account out with its
// words, back on the first screen.
TEST_F(PhoneStateRoadTest, ALockedOutOwnerCheckAndASignOutByTheServerReachTheAppsWords) {
  const auto run = runRoad(std::string(kAshaOnHomeCommands) +
                           "tab Settings\ntap Security\nowner-check lockout\ntap switchPassCode\ntap OK\n"
                           "owner-check unlock\ntap switchPassCode\nowner-check allow\n"
                           "tab Home\naccounts-server sign-out 1001\npull-to-refresh\nwait\ntap OK\n");

  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto lockedOut = between(run.output, "tap switchPassCode", "tap OK");
  EXPECT_NE(
      lockedOut.find("Label \"Face ID is locked after too many failed attempts. Unlock your phone with its "
                     "passcode and try again.\""),
      std::string::npos)
      << lockedOut;
  EXPECT_EQ(lockedOut.find("OwnerCheck"), std::string::npos) << lockedOut;
  const auto unlocked = between(run.output, "owner-check unlock", "owner-check allow");
  EXPECT_NE(unlocked.find("OwnerCheck \"Authenticate\""), std::string::npos) << unlocked;
  const auto allowed = between(run.output, "owner-check allow", "tab Home");
  EXPECT_NE(allowed.find("Label \"The app passcode is on\""), std::string::npos) << allowed;

  const auto refused = between(run.output, "pull-to-refresh", "tap OK");
  EXPECT_NE(refused.find("Label \"Your session has expired. Please sign in again.\""), std::string::npos)
      << refused;
  const auto signedOut = run.output.substr(run.output.rfind("> tap OK"));
  EXPECT_NE(signedOut.find("Label \"Welcome to Keyvant\""), std::string::npos) << signedOut;
  EXPECT_FALSE(keyvant::PVUserHandler::shared()->getUser("1001"));
}

// The accounts server refuses the account's token (or, its token expired, the refresh) by every
// road a request takes: at launch, at pull-to-refresh, loading a list, at a form's or a request's
// answer. The person reads one message, the session-expired pop-up, and no server words beneath it,
// nor what a success or an empty list would say; OK leads to signing in again. One phone: each road
// signs in Asha or Ravi anew, by turns; Ravi's codes and approvals wait for the owner check.
struct RefusedSessionRoad {
  const char* name;
  // Once signed in, before the server refuses the account; KUID is the account's.
  const char* before;
  // What sends the refused request; KUID is the account's.
  const char* refused;
  // What the screen under the pop-up shows besides.
  const char* alsoShown;
  // What it must not show, if anything could: a success, or a list that reads as empty.
  const char* notShown;
};
constexpr RefusedSessionRoad kRefusedSessionRoads[] = {
    {"home pull-to-refresh", "", "pull-to-refresh", "PVAuthHomeViewController", nullptr},
    {"home pull-to-refresh, refresh refused", "", "clock +3700\npull-to-refresh", "PVAuthHomeViewController",
     nullptr},
    {"launch", "", "relaunch", "PVAuthHomeViewController", nullptr},
    {"launch, refresh refused", "", "clock +3700\nrelaunch", "PVAuthHomeViewController", nullptr},
    {"devices list", "", "tap Devices", "Your devices could not be loaded.", "Primary device"},
    {"sessions list", "", "tap \"Active sessions\"", "Your sessions could not be loaded.", "no_session"},
    {"recovery numbers", "tab Settings\nwait\n", "row Recovery", "Your recovery numbers could not be loaded.",
     nullptr},
    {"edit profile saved", "tab Settings\ntap \"Edit profile\"\nwait\ntype fieldNickName \" R\"\n", "tap Save",
     "PVEditProfileViewController", "Success"},
    {"request allowed", "attempt KUID push --token refused-request\nwait\n", "tap Allow",
     "PVAuthHomeViewController", "Sign-in allowed"},
    {"backup codes", "", "tap \"Backup codes\"\nowner-check allow", "Your backup codes could not be loaded.",
     "Each code works once"},
    {"link approved", "attempt KUID link --token refused-link --no-push\n",
     "open-url kkvmdm://signin?code=refused-link&url=https://accounts.kelo.test&kuid=KUID",
     "PVAuthHomeViewController", "Sign-in allowed"},
};

class RefusedSessionRoadTest : public DemoScriptTest {
 protected:
  RefusedSessionRoadTest() { deviceshell::ShellServers::prepareForSignIn(server()); }
};

TEST_F(RefusedSessionRoadTest, EachRoadSaysOnlyThatTheSessionExpired) {
  // Asha and Ravi by turns, as the sign-in page signs them in.
  const char* const accounts[] = {"1001", "1002"};
  const auto account = [&accounts](std::size_t at) { return accounts[at % std::size(accounts)]; };
  std::string road;
  for (std::size_t at = 0; at < std::size(kRefusedSessionRoads); ++at) {
    const auto& row = kRefusedSessionRoads[at];
    server().signIns().queue(account(at));
    const auto forAccount = [&](std::string text) {
      for (auto kuid = text.find("KUID"); kuid != std::string::npos; kuid = text.find("KUID"))
        text.replace(kuid, 4, account(at));
      return text;
    };
    // The phone's tour starts again with the first account after none.
    road += "tap \"Sign in\"\nwait\ntap coachMarkHint\ntap coachMarkHint\n";
    road += forAccount(row.before) + "accounts-server sign-out " + account(at) + "\n" + forAccount(row.refused) +
            "\nwait\nscreen # " + row.name + "\ntap OK\nwait\nscreen # " + row.name + " answered\n";
  }
  const auto run = runRoad(road);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const std::string expired = "Label \"Your session has expired. Please sign in again.\"";
  for (std::size_t at = 0; at < std::size(kRefusedSessionRoads); ++at) {
    const auto& row = kRefusedSessionRoads[at];
    SCOPED_TRACE(row.name);
    const auto refused = between(run.output, std::string("screen # ") + row.name, "tap OK");
    const auto said = refused.find(expired);
    ASSERT_NE(said, std::string::npos) << refused;
    EXPECT_EQ(refused.find(expired, said + 1), std::string::npos) << "said once: " << refused;
    EXPECT_NE(refused.find(row.alsoShown), std::string::npos) << refused;
    if (row.notShown) {
      EXPECT_EQ(refused.find(row.notShown), std::string::npos) << row.notShown << "\n" << refused;
    }
    for (const auto* serverWords : {"Invalid OAuth token", "invalid_grant"})
      EXPECT_EQ(refused.find(serverWords), std::string::npos) << refused;
    const auto answered = between(run.output, std::string("screen # ") + row.name + " answered", "tap");
    EXPECT_NE(answered.find("Label \"Welcome to Keyvant\""), std::string::npos) << answered;
    EXPECT_EQ(answered.find("Your session has expired"), std::string::npos) << answered;
    EXPECT_FALSE(keyvant::PVUserHandler::shared()->getUser(account(at)));
  }
}

// The phone in another time zone: a day and time set is the zone's, dates the app shows are the
// zone's, and a set clock redraws the code sheet within the second with the new time's code.
TEST_F(PhoneStateRoadTest, ThePhonesTimeZoneAndASetClockShowOnItsScreens) {
  const auto run =
      runRoad(std::string("time-zone Asia/Kolkata\nclock 5-3-2024 12:00\n") + kAshaOnHomeCommands +
              "tap Devices\ntap coachMarkHint\nback\ntap \"Approve a sign-in offline\"\n"
              "clock 6-3-2024 09:00\n");

  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  // Registered at noon in Kolkata, 06:30 UTC.
  const auto devices = between(run.output, "tap Devices", "tap coachMarkHint");
  EXPECT_NE(devices.find("Label \"5 Mar 2024,12:00 PM\""), std::string::npos) << devices;
  const auto sheet = between(run.output, "tap \"Approve a sign-in offline\"", "clock");
  EXPECT_NE(sheet.find("Button \"" + codeAt("1001", 1'709'620'200) + "\""), std::string::npos) << sheet;
  // 09:00 in Kolkata, 03:30 UTC, on a whole half minute: the ring full again.
  const auto set = between(run.output, "clock 6-3-2024 09:00");
  EXPECT_NE(set.find("Button \"" + codeAt("1001", 1'709'695'800) + "\""), std::string::npos) << set;
  EXPECT_NE(set.find("Ring \"30 of 30 s left\""), std::string::npos) << set;
}

}  // namespace
}  // namespace shelltest
