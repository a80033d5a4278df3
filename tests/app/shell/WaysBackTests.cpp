#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "tests/app/shell/DemoScriptFixture.h"
#include "tests/app/shell/ScreenLanding.h"

namespace shelltest::waysback {
namespace {

// Every way back to the front, met with what the notification extension left while the app was
// away (the sign-out of the last account, of another account, of the current one of two, or
// nothing), with the app passcode off and on: what the person sees first, then past each answer,
// through the device shell, each cell on a copy of one phone.

constexpr const char* kTabs = "PVTabBarController";
constexpr const char* kChooser = "PVAccountChooserViewController";
constexpr const char* kWelcome = "ViewController";
constexpr const char* kLockScreen = "PVBiometricViewController";
constexpr const char* kPlaceholder = "PVInitialViewController";
constexpr const char* kPresented = "(presented)";
constexpr const char* kCard = "PVPushVerifyViewController (presented)";
constexpr const char* kDevicesScreen = "PVDevicesViewController";
constexpr const char* kSaid = "Your session has expired. Please sign in again.";
constexpr const char* kCodesCounted = "1 code on this phone was removed with this account.";
constexpr const char* kLocked = "Keyvant is locked";
// What the request of the way back asks about.
constexpr const char* kRequest = "Pune, Chrome, Mac";

// The person's answer, and where it leads.
struct Step {
  std::string answer;
  Landing landing;
};

enum class Way {
  foreground,
  tappedNotification,
  tappedNotificationCold,
  quickAction,
  quickActionLaunch,
  link,
  relaunch
};
enum class Left { lastAccount, anotherAccount, currentOfTwo, nothing };

struct Cell {
  Way way;
  Left left;
  bool passcode;
  // Where the way back lands, then each answer past it.
  Landing first;
  std::vector<Step> then;
};

const char* nameOf(Way way) {
  switch (way) {
    case Way::foreground:
      return "Foreground";
    case Way::tappedNotification:
      return "TappedNotification";
    case Way::tappedNotificationCold:
      return "TappedNotificationCold";
    case Way::quickAction:
      return "QuickAction";
    case Way::quickActionLaunch:
      return "QuickActionLaunch";
    case Way::link:
      return "Link";
    case Way::relaunch:
      return "Relaunch";
  }
  return "";
}

const char* nameOf(Left left) {
  switch (left) {
    case Left::lastAccount:
      return "TheLastAccountLeft";
    case Left::anotherAccount:
      return "AnotherAccountLeft";
    case Left::currentOfTwo:
      return "TheCurrentOfTwoLeft";
    case Left::nothing:
      return "NothingLeft";
  }
  return "";
}

std::string nameOf(const Cell& cell) {
  return std::string(nameOf(cell.way)) + "_" + nameOf(cell.left) +
         (cell.passcode ? "_PasscodeOn" : "_PasscodeOff");
}

void PrintTo(const Cell& cell, std::ostream* os) { *os << nameOf(cell); }

// The account whose request the way back brings: one that stays, where one does.
std::string requestAccount(Left left) { return left == Left::currentOfTwo ? "1002" : "1001"; }

std::string pushOf(const std::string& token, const std::string& kuid) {
  return R"({"aps": {"alert": {"title": "Sign-in attempt"}, "category": "SIGNIN_PUSH"}, "rfid": "tokenid=)" +
         token + "&kuid=" + kuid +
         R"(&url=https%3A%2F%2Faccounts.kelo.test&city=Pune&browser=Chrome&os=Mac"})";
}

// While the app is in the background, the server signs the account out and the extension meets it
// as it answers a request from the notification: the sign-out is left for the app. Ravi's account
// asks for the owner check first. The clock moves on first: the extension counts its signatures'
// nonces from it.
std::string leftByTheExtension(const std::string& kuid) {
  return "accounts-server sign-out " + kuid + "\nclock +5\nattempt " + kuid +
         " push --token out --no-push\n" + "push --extension " + pushOf("out", kuid) + "\ntap Allow\n" +
         (kuid == "1002" ? "owner-check allow\n" : "") + "wait\n";
}

std::string awayCommands(const Cell& cell) {
  std::string road =
      cell.passcode ? "tab Settings\nrow Security\ntap switchPassCode\nowner-check allow\nwait\ntab Home\n"
                    : "";
  road += "background\n";
  switch (cell.left) {
    case Left::lastAccount:
    case Left::currentOfTwo:
      return road + leftByTheExtension("1001");
    case Left::anotherAccount:
      return road + leftByTheExtension("1002");
    case Left::nothing:
      return road;
  }
  return road;
}

std::string wayBack(const Cell& cell) {
  const auto kuid = requestAccount(cell.left);
  const auto request = "attempt " + kuid + " push --token back --no-push\n";
  switch (cell.way) {
    case Way::foreground:
      return "foreground";
    case Way::tappedNotification:
      return request + "tap-notification " + pushOf("back", kuid);
    case Way::tappedNotificationCold:
      return request + "tap-notification --cold " + pushOf("back", kuid);
    case Way::quickAction:
      return "quick-action ViewDevicesAction";
    case Way::quickActionLaunch:
      return "quick-action --launch ViewDevicesAction";
    case Way::link:
      return "open-url kkvmdm://open?showscreen=devices";
    case Way::relaunch:
      return "relaunch";
  }
  return "";
}

// Asha Rao signed in, home's tour tapped away.
constexpr const char* kAsha = "tap \"Sign in\"\nwait\ntap coachMarkHint\ntap coachMarkHint\n";

// The phones the cells start from: Asha alone, with one code of another service on the phone; or
// Asha and Ravi Kumar, Asha current.
class WaysBackTest : public DemoScriptTest, public ::testing::WithParamInterface<Cell> {
 protected:
  WaysBackTest() { deviceshell::ShellServers::prepareForSignIn(server()); }
  static void TearDownTestSuite() { forgetPreparedPhone(); }

  void runCell() {
    const auto& cell = GetParam();
    std::string road = awayCommands(cell) + settledScreen(wayBack(cell), "first");
    for (std::size_t at = 0; at < cell.then.size(); ++at)
      road += settledScreen(cell.then[at].answer, "then " + std::to_string(at));
    const auto run = runOnKeptPhone(device.path(), road, KEYVANT_NOTIFICATION_EXTENSION);
    ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
    expectLanding(run.output, "first", cell.first);
    for (std::size_t at = 0; at < cell.then.size(); ++at)
      expectLanding(run.output, "then " + std::to_string(at), cell.then[at].landing);
  }
};

class OneAccountPhone : public WaysBackTest {
 protected:
  static void SetUpTestSuite() {
    preparePhone<OneAccountPhone>(
        std::string(kAsha) +
        "tap Authenticator\ntap Add\nrow 0\n"
        "scan \"otpauth://totp/Example:alice@example.com?secret=JBSWY3DPEHPK3PXP&issuer=Example\"\n"
        "tap coachMarkHint\ntap coachMarkHint\ntab Home\n");
  }
};

class TwoAccountPhone : public WaysBackTest {
 protected:
  static void SetUpTestSuite() {
    preparePhone<TwoAccountPhone>(
        std::string(kAsha) +
        "open-url kkvmdm://open?showscreen=switchaccounts\ntap Add\nwait\n"
        "open-url kkvmdm://open?showscreen=switchaccounts\nrow \"Asha Rao\"\ntap OK\nwait\n");
  }
};

TEST_P(OneAccountPhone, TheLockThenTheSignOutSaidThenTheWayIn) { runCell(); }
TEST_P(TwoAccountPhone, TheLockThenTheSignOutSaidThenTheWayIn) { runCell(); }

// What the person meets.
const Landing kLock{kLockScreen, {kLocked}, {kPresented, kSaid}};
// The sign-out said, over `root`, and nothing of the way in yet.
Landing said(std::string root, bool codes = false) {
  Landing landing{std::move(root), {kSaid}, {kCard, kDevicesScreen, kLocked}};
  if (codes) {
    landing.shows.push_back(kCodesCounted);
  } else {
    landing.hides.push_back("removed with this");
  }
  return landing;
}
const Landing kSaidOfTheLast = said(kTabs, true);
const Landing kWelcomeScreen{kWelcome, {"Welcome to Keyvant"}, {kPresented, kSaid}};
// Asha's home, her card on it.
const Landing kHome{kTabs, {"PVAuthHomeViewController", "asha@kelo.test"}, {kPresented, kSaid}};
const Landing kDevices{kTabs, {kDevicesScreen}, {kPresented, kSaid}};
const Landing kCardOverHome{kTabs, {"PVAuthHomeViewController", kCard, "asha@kelo.test", kRequest}, {kSaid}};
const Landing kCardOverPlaceholder{kPlaceholder, {kCard, "asha@kelo.test", kRequest}, {kSaid}};
// The chooser with the account that stays, and none of the one that left.
const Landing kChooserOfAsha{kChooser, {"Asha Rao"}, {"Ravi Kumar", kPresented, kSaid}};
const Landing kChooserOfRavi{kChooser, {"Ravi Kumar"}, {"Asha Rao", kPresented, kSaid}};
const Landing kAshasCardOverChooser{
    kChooser, {"Asha Rao", kCard, "asha@kelo.test", kRequest}, {"Ravi Kumar", kSaid}};
const Landing kRavisCardOverChooser{
    kChooser, {"Ravi Kumar", kCard, "ravi@kelo.test", kRequest}, {"Asha Rao", kSaid}};

const std::string kOK = "tap OK";
const std::string kOwner = "owner-check allow";
const std::string kDeny = "tap Deny";

// The last account left: the passcode went with it, so no lock stands; the sign-out is said with
// the code counted, and the app goes where it starts.
const Cell kLastAccountCells[] = {
    {Way::foreground, Left::lastAccount, false, kSaidOfTheLast, {{kOK, kWelcomeScreen}}},
    {Way::tappedNotification, Left::lastAccount, false, kSaidOfTheLast, {{kOK, kWelcomeScreen}}},
    {Way::tappedNotificationCold, Left::lastAccount, false, said(kWelcome, true), {{kOK, kWelcomeScreen}}},
    {Way::quickAction, Left::lastAccount, false, kSaidOfTheLast, {{kOK, kWelcomeScreen}}},
    {Way::quickActionLaunch, Left::lastAccount, false, said(kWelcome, true), {{kOK, kWelcomeScreen}}},
    {Way::link, Left::lastAccount, false, kSaidOfTheLast, {{kOK, kWelcomeScreen}}},
    {Way::relaunch, Left::lastAccount, false, said(kWelcome, true), {{kOK, kWelcomeScreen}}},
    {Way::foreground, Left::lastAccount, true, kSaidOfTheLast, {{kOK, kWelcomeScreen}}},
    {Way::tappedNotification, Left::lastAccount, true, kSaidOfTheLast, {{kOK, kWelcomeScreen}}},
    {Way::tappedNotificationCold, Left::lastAccount, true, said(kWelcome, true), {{kOK, kWelcomeScreen}}},
    {Way::quickAction, Left::lastAccount, true, kSaidOfTheLast, {{kOK, kWelcomeScreen}}},
    {Way::quickActionLaunch, Left::lastAccount, true, said(kWelcome, true), {{kOK, kWelcomeScreen}}},
    {Way::link, Left::lastAccount, true, kSaidOfTheLast, {{kOK, kWelcomeScreen}}},
    {Way::relaunch, Left::lastAccount, true, said(kWelcome, true), {{kOK, kWelcomeScreen}}},
};

// Two accounts, passcode off: the sign-out first, its answer, then the way in; without one, the way
// in at once.
const Cell kTwoAccountCellsWithoutPasscode[] = {
    {Way::foreground, Left::anotherAccount, false, said(kTabs), {{kOK, kChooserOfAsha}}},
    {Way::tappedNotification, Left::anotherAccount, false, said(kTabs), {{kOK, kAshasCardOverChooser}}},
    {Way::tappedNotificationCold, Left::anotherAccount, false, said(kTabs), {{kOK, kAshasCardOverChooser}}},
    {Way::quickAction, Left::anotherAccount, false, said(kTabs), {{kOK, kDevices}}},
    {Way::quickActionLaunch, Left::anotherAccount, false, said(kPlaceholder), {{kOK, kDevices}}},
    {Way::link, Left::anotherAccount, false, said(kTabs), {{kOK, kDevices}}},
    {Way::relaunch, Left::anotherAccount, false, said(kTabs), {{kOK, kChooserOfAsha}}},
    {Way::foreground, Left::currentOfTwo, false, said(kTabs), {{kOK, kChooserOfRavi}}},
    {Way::tappedNotification, Left::currentOfTwo, false, said(kTabs), {{kOK, kRavisCardOverChooser}}},
    {Way::tappedNotificationCold, Left::currentOfTwo, false, said(kChooser), {{kOK, kRavisCardOverChooser}}},
    {Way::quickAction, Left::currentOfTwo, false, said(kTabs), {{kOK, kChooserOfRavi}}},
    {Way::quickActionLaunch, Left::currentOfTwo, false, said(kPlaceholder), {{kOK, kChooserOfRavi}}},
    {Way::link, Left::currentOfTwo, false, said(kTabs), {{kOK, kChooserOfRavi}}},
    {Way::relaunch, Left::currentOfTwo, false, said(kChooser), {{kOK, kChooserOfRavi}}},
    {Way::foreground, Left::nothing, false, kHome, {}},
    {Way::tappedNotification, Left::nothing, false, kCardOverHome, {{kDeny, kHome}}},
    {Way::tappedNotificationCold, Left::nothing, false, kCardOverPlaceholder, {{kDeny, kHome}}},
    {Way::quickAction, Left::nothing, false, kDevices, {}},
    {Way::quickActionLaunch, Left::nothing, false, kDevices, {}},
    {Way::link, Left::nothing, false, kDevices, {}},
    {Way::relaunch, Left::nothing, false, kHome, {}},
};

// Two accounts, passcode on: the lock before anything of any account where the way asks for it (a
// plain return does not), then the sign-out, then the way in.
const Cell kTwoAccountCellsWithPasscode[] = {
    {Way::foreground, Left::anotherAccount, true, said(kTabs), {{kOK, kChooserOfAsha}}},
    {Way::tappedNotification,
     Left::anotherAccount,
     true,
     kLock,
     {{kOwner, said(kTabs)}, {kOK, kAshasCardOverChooser}}},
    {Way::tappedNotificationCold,
     Left::anotherAccount,
     true,
     kLock,
     {{kOwner, said(kTabs)}, {kOK, kAshasCardOverChooser}}},
    {Way::quickAction, Left::anotherAccount, true, kLock, {{kOwner, said(kTabs)}, {kOK, kDevices}}},
    {Way::quickActionLaunch, Left::anotherAccount, true, kLock, {{kOwner, said(kTabs)}, {kOK, kDevices}}},
    {Way::link, Left::anotherAccount, true, kLock, {{kOwner, said(kTabs)}, {kOK, kDevices}}},
    {Way::relaunch, Left::anotherAccount, true, kLock, {{kOwner, said(kTabs)}, {kOK, kChooserOfAsha}}},
    {Way::foreground, Left::currentOfTwo, true, said(kTabs), {{kOK, kChooserOfRavi}}},
    {Way::tappedNotification,
     Left::currentOfTwo,
     true,
     kLock,
     {{kOwner, said(kTabs)}, {kOK, kRavisCardOverChooser}}},
    {Way::tappedNotificationCold,
     Left::currentOfTwo,
     true,
     kLock,
     {{kOwner, said(kChooser)}, {kOK, kRavisCardOverChooser}}},
    {Way::quickAction, Left::currentOfTwo, true, kLock, {{kOwner, said(kTabs)}, {kOK, kChooserOfRavi}}},
    {Way::quickActionLaunch,
     Left::currentOfTwo,
     true,
     kLock,
     {{kOwner, said(kChooser)}, {kOK, kChooserOfRavi}}},
    {Way::link, Left::currentOfTwo, true, kLock, {{kOwner, said(kTabs)}, {kOK, kChooserOfRavi}}},
    {Way::relaunch, Left::currentOfTwo, true, kLock, {{kOwner, said(kChooser)}, {kOK, kChooserOfRavi}}},
    {Way::foreground, Left::nothing, true, kHome, {}},
    {Way::tappedNotification, Left::nothing, true, kLock, {{kOwner, kCardOverHome}, {kDeny, kHome}}},
    {Way::tappedNotificationCold, Left::nothing, true, kLock, {{kOwner, kCardOverHome}, {kDeny, kHome}}},
    {Way::quickAction, Left::nothing, true, kLock, {{kOwner, kDevices}}},
    {Way::quickActionLaunch, Left::nothing, true, kLock, {{kOwner, kDevices}}},
    {Way::link, Left::nothing, true, kLock, {{kOwner, kDevices}}},
    {Way::relaunch, Left::nothing, true, kLock, {{kOwner, kHome}}},
};

const auto kCellName = [](const auto& info) { return nameOf(info.param); };

// The lock already up as the app comes back (the start's, the app sent away before the owner passed
// it), the update offer waiting behind it: past the lock the sign-out of the last account is said
// first, over where the app now starts, and the offer follows its answer.
class LockUpAtTheReturn : public DemoScriptTest {
 protected:
  LockUpAtTheReturn() {
    deviceshell::ShellServers::prepareForSignIn(server());
    deviceshell::ShellServers::prepareAnalytics(kelo.analyticsService());
    bindAnalyticsSDK();
  }
};

TEST_F(LockUpAtTheReturn, TheSignOutIsSaidBeforeTheUpdateOffer) {
  const auto script = device.path() / "road.keyvant";
  std::ofstream(script)
      << "tap \"Sign in\"\nwait\ntap \"Share with my identity\"\nwait\ntap coachMarkHint\ntap coachMarkHint\n"
         "tap Authenticator\ntap Add\nrow 0\n"
         "scan \"otpauth://totp/Example:alice@example.com?secret=JBSWY3DPEHPK3PXP&issuer=Example\"\n"
         "tap coachMarkHint\ntap coachMarkHint\n"
         "tab Settings\nrow Security\ntap switchPassCode\nowner-check allow\nwait\n"
         "analytics-server update-screen\nclock +86460\nrelaunch\nwait\nbackground\n"
      << leftByTheExtension("1001") << settledScreen("foreground", "back")
      << settledScreen(kOwner, "past the lock") << settledScreen(kOK, "answered");
  const auto run = runScriptFile(script, KEYVANT_NOTIFICATION_EXTENSION);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  constexpr const char* kOffer = "Keyvant 3.0 is here";
  expectLanding(run.output, "back", {kLockScreen, {kLocked}, {kPresented, kSaid, kOffer}});
  expectLanding(run.output, "past the lock", {kWelcome, {kSaid, kCodesCounted}, {kOffer, kTabs, kLocked}});
  expectLanding(run.output, "answered", {kWelcome, {kOffer}, {kSaid, kTabs}});
}

// The current of two signed out in Settings, the passcode on: the next start has no current account,
// and shows nothing of the one that stays, the chooser included, before the owner has passed.
class StartWithoutACurrentAccount : public DemoScriptTest {
 protected:
  StartWithoutACurrentAccount() { deviceshell::ShellServers::prepareForSignIn(server()); }
};

TEST_F(StartWithoutACurrentAccount, TheLockComesBeforeTheChooser) {
  const auto run = runRoad(
      std::string(kAsha) +
      "open-url kkvmdm://open?showscreen=switchaccounts\ntap Add\nwait\n"
      "open-url kkvmdm://open?showscreen=switchaccounts\nrow \"Asha Rao\"\ntap OK\nwait\n"
      "tab Settings\nrow Security\ntap switchPassCode\nowner-check allow\nwait\n"
      "tab Settings\nrow \"Sign out\"\ntap switchDisableMFA\ntap \"TURN OFF\"\nwait\ntap buttonSignout\nwait\n" +
      settledScreen("relaunch", "started") + settledScreen(kOwner, "past the lock") +
      settledScreen("row \"Ravi Kumar\"", "his"));
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  expectLanding(run.output, "started", {kLockScreen, {kLocked}, {"Ravi Kumar", kPresented, kChooser}});
  expectLanding(run.output, "past the lock", kChooserOfRavi);
  expectLanding(run.output, "his", {kTabs, {"PVAuthHomeViewController", "ravi@kelo.test"}, {kLocked, kChooser}});
}

INSTANTIATE_TEST_SUITE_P(Cells, OneAccountPhone, ::testing::ValuesIn(kLastAccountCells), kCellName);
INSTANTIATE_TEST_SUITE_P(PasscodeOff, TwoAccountPhone, ::testing::ValuesIn(kTwoAccountCellsWithoutPasscode),
                         kCellName);
INSTANTIATE_TEST_SUITE_P(PasscodeOn, TwoAccountPhone, ::testing::ValuesIn(kTwoAccountCellsWithPasscode),
                         kCellName);

}  // namespace
}  // namespace shelltest::waysback
