/*
 * These tests drive the app's start-up from prepared device state. A test first sets the defaults,
 * keychain, accounts or device profile through the fixture, then calls launch(), and then pumps
 * the main loop until the expected root screen stands or a state can be checked. The preparation
 * has to come before launch(), because the first screen is chosen from what the launch finds. The
 * passcode fixture adds a lock that waits for an owner check, and the launch sync fixture skips
 * the launch and calls the sync directly on an installed app against the local accounts server.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVAccountChooserViewController.h"
#include "app/PVBiometricViewController.h"
#include "app/PVConfiguration.h"
#include "app/PVGuestTabBarController.h"
#include "app/PVPWPrefController.h"
#include "app/PVSecondaryConfigurationController.h"
#include "platform/ui/BarButtonItem.h"
#include "app/PVTabBarController.h"
#include "app/PVUtil.h"
#include "app/SignOutHandOver.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "app/ViewController.h"
#include "localkelo/accounts/AccountsReplies.h"
#include "platform/auth/OwnerCheckPrompt.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Base32.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/DeviceDirectory.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewQuery.h"
#include "tests/app/shell/AppShellFixture.h"
#include "tests/support/ShownView.h"
#include "tests/support/UnreadableKeychainItems.h"

namespace shelltest {
namespace {

using platform::notifications::UserNotificationCenter;

enum class Root { signInStart, guestShell, tabShell, passwordlessOffer, deviceRole, chooser };

// The check goes by the screen's dynamic type. A null screen casts to null, so having no root yet
// simply counts as "not the expected one" and the caller can go on polling.
bool rootIs(Root expected, const std::shared_ptr<platform::ui::ViewController>& screen) {
  switch (expected) {
    case Root::signInStart:
      return std::dynamic_pointer_cast<keyvant::ViewController>(screen) != nullptr;
    case Root::guestShell:
      return std::dynamic_pointer_cast<keyvant::PVGuestTabBarController>(screen) != nullptr;
    case Root::tabShell:
      return std::dynamic_pointer_cast<keyvant::PVTabBarController>(screen) != nullptr;
    case Root::passwordlessOffer:
      return std::dynamic_pointer_cast<keyvant::PVPWPrefController>(screen) != nullptr;
    case Root::deviceRole:
      return std::dynamic_pointer_cast<keyvant::PVSecondaryConfigurationController>(screen) != nullptr;
    case Root::chooser:
      return std::dynamic_pointer_cast<keyvant::PVAccountChooserViewController>(screen) != nullptr;
  }
  // The switch has no default, so a compiler can warn when a Root value is added without a case.
  // This return is reached only by a value outside the enum.
  return false;
}

class StartUpTest : public AppShellFixture {
 protected:
  // Pumps until the root (the first screen of a navigation root) is the expected one.
  bool endsOn(Root expected) {
    // The root is read afresh in each poll, since start-up may replace it while the loop is
    // pumped. The second check asks for the expected screen once more after pumping ends, so a
    // root that was only passing through does not count.
    return pumpUntil([&] { return rootIs(expected, rootScreen()); }) && rootIs(expected, rootScreen());
  }
  // Sets up an account that start-up will accept. The flag matters as much as the account: without
  // it the account is ignored and the launch ends on the sign-in start, as the table below shows.
  void signInWithMode(const std::string& kuid, std::int64_t modePref) {
    signIn(kuid);
    editAccount(kuid, [modePref](keyvant::PVUser& user) { user.modePref = modePref; });
    setKeychainFlag("SignInComplted", true);
  }
};

// The first screen by the sign-in flag, the accounts, their MFA state and the guest flag.

enum class Accounts { none, current, twoSavedNoneCurrent };

// The rows fill these fields by position, and four of the bools stand side by side, so swapping
// two of them in a row still compiles and quietly tests something else.
struct FirstScreenCase {
  const char* name;
  // False makes the launch a first launch, which drops the account and the sign-in flag prepared
  // by the row.
  bool installed;
  bool signInCompleted;
  Accounts accounts;
  // Applied only with Accounts::current. In the rows 0, 1 and 2 count as a chosen mode, while -1
  // and the unknown 5 count as none and bring the passwordless offer.
  std::int64_t modePref;
  bool isRecovery;
  bool skippedBasicPromotion;
  bool skippedSecondaryPromotion;
  // Matters where the launch would otherwise end on the sign-in start: the guest shell then takes
  // its place.
  bool guest;
  Root expected;
};

class FirstScreenTable : public StartUpTest, public ::testing::WithParamInterface<FirstScreenCase> {};

TEST_P(FirstScreenTable, ChoosesTheRoot) {
  const auto& row = GetParam();
  if (row.installed) markInstalled();
  if (row.accounts == Accounts::current) {
    signIn("1001");
    editAccount("1001", [&](keyvant::PVUser& user) {
      user.modePref = row.modePref;
      user.isRecovery = row.isRecovery;
      user.skippedBasicPromotion = row.skippedBasicPromotion;
      user.skippedSecondaryPromotion = row.skippedSecondaryPromotion;
    });
  } else if (row.accounts == Accounts::twoSavedNoneCurrent) {
    // Passing false saves the account without making it the current one, so the launch finds two
    // accounts and has to ask which to use.
    signIn("1001", false);
    signIn("1002", false);
  }
  // Written for every row, false included, and after the sign-ins, so that the row's value is what
  // the launch reads whatever the steps above left.
  setKeychainFlag("SignInComplted", row.signInCompleted);
  if (row.guest) platform::UserDefaults::standard().set(platform::PropertyValue(true), "isGuestUser");

  launch();
  // endsOn() yields only true or false, so the name of the root that did appear is added to the
  // failure message.
  EXPECT_TRUE(endsOn(row.expected)) << appRoot()->displayName();
}

// Several rows fix the order of the checks. NoModeComesBeforeTheRole has modePref -1 and
// isRecovery true, which would justify both the offer and the role proposal, and the offer wins.
// RecoveryDeviceGetsTheRoleProposal differs only in modePref 1 and gets the proposal.
// FirstLaunchOfAGuest has a current account and the sign-in flag but no installation mark: the
// account is dropped, the guest flag still counts, and the guest shell comes up.
const FirstScreenCase kFirstScreens[] = {
    {"SignedOut", true, false, Accounts::none, 0, false, false, false, false, Root::signInStart},
    {"SignedOutGuest", true, false, Accounts::none, 0, false, false, false, true, Root::guestShell},
    {"AccountWithoutTheSignInFlagIsIgnored", true, false, Accounts::current, 0, false, false, false, false,
     Root::signInStart},
    {"ModeSet", true, true, Accounts::current, 0, false, false, false, false, Root::tabShell},
    {"TotpModeSet", true, true, Accounts::current, 2, false, false, false, false, Root::tabShell},
    {"NoModeGetsTheOffer", true, true, Accounts::current, -1, false, false, false, false,
     Root::passwordlessOffer},
    {"NoModeOfferSkipped", true, true, Accounts::current, -1, false, true, false, false, Root::tabShell},
    {"UnknownModeCountsAsNone", true, true, Accounts::current, 5, false, false, false, false,
     Root::passwordlessOffer},
    {"RecoveryDeviceGetsTheRoleProposal", true, true, Accounts::current, 1, true, false, false, false,
     Root::deviceRole},
    {"RoleProposalSkipped", true, true, Accounts::current, 1, true, false, true, false, Root::tabShell},
    {"NoModeComesBeforeTheRole", true, true, Accounts::current, -1, true, false, false, false,
     Root::passwordlessOffer},
    {"SavedAccountsButNoneCurrent", true, true, Accounts::twoSavedNoneCurrent, 0, false, false, false, false,
     Root::chooser},
    {"NothingSavedNothingToMigrate", true, true, Accounts::none, 0, false, false, false, false,
     Root::signInStart},
    {"NothingSavedNothingToMigrateGuest", true, true, Accounts::none, 0, false, false, false, true,
     Root::guestShell},
    {"FirstLaunchWipesASignedInAccount", false, true, Accounts::current, 0, false, false, false, false,
     Root::signInStart},
    {"FirstLaunchOfAGuest", false, true, Accounts::current, 0, false, false, false, true, Root::guestShell},
};

// The row's name becomes part of the test's name, so it must be unique within the table and made
// of letters and digits only.
INSTANTIATE_TEST_SUITE_P(StartUp, FirstScreenTable, ::testing::ValuesIn(kFirstScreens),
                         [](const auto& info) { return std::string(info.param.name); });

// There is no markInstalled() here, and that alone makes this a first launch although the keychain
// already holds an account and the sign-in flag.
TEST_F(StartUpTest, TheFirstLaunchLeavesNothingOfAnEarlierInstallation) {
  signInWithMode("1001", 0);
  // The opposite of the value a first launch sets, so the check after the launch can tell a reset
  // from an untouched setting.
  platform::UserDefaults::standard().set(platform::PropertyValue(false), "AuthSyncEnable");
  // A sign-out the earlier installation's extension left in the app group, which outlives it.
  keyvant::PVUtil::shared()->initilialise(keyvant::PVConfiguration::LiveMDM);
  keyvant::SignOutHandOver::leave({"1002", "1002@kelo.test", std::nullopt});
  launch();

  auto& defaults = platform::UserDefaults::standard();
  EXPECT_EQ(defaults.stringForKey("APP_NAME"), "Keyvant");
  EXPECT_TRUE(defaults.boolForKey("AuthSyncEnable"));
  EXPECT_FALSE(keychainFlag("SignInComplted"));
  EXPECT_FALSE(keyvant::PVUserHandler::shared()->getUser("1001"));
  EXPECT_FALSE(keyvant::PVUserHandler::getKUIDsList());
  EXPECT_TRUE(endsOn(Root::signInStart));
  // Lets work already queued on the main loop run first. Otherwise a screen about to be presented
  // for the left sign-out would be missed by the next check.
  drainMain();
  EXPECT_FALSE(presentedOverRoot());
  EXPECT_TRUE(keyvant::SignOutHandOver::left().empty());
}

// The counterpart of the first launch test: the same account and the same setting, but with the
// installation marked, so both must survive.
TEST_F(StartUpTest, ALaterLaunchKeepsTheAccountsAndTheSyncSetting) {
  markInstalled();
  signInWithMode("1001", 0);
  platform::UserDefaults::standard().set(platform::PropertyValue(false), "AuthSyncEnable");
  launch();
  EXPECT_FALSE(platform::UserDefaults::standard().boolForKey("AuthSyncEnable"));
  EXPECT_TRUE(keyvant::PVUserHandler::shared()->getUser("1001"));
  EXPECT_TRUE(endsOn(Root::tabShell));
}

// A settings store that is there but cannot be read as one, garbage or empty, says nothing of a first
// launch: it is set aside, and the keychain keeps the accounts.
struct UnreadableStoreCase {
  const char* name;
  std::string held;
};

class UnreadableSettingsStore : public StartUpTest, public ::testing::WithParamInterface<UnreadableStoreCase> {};

TEST_P(UnreadableSettingsStore, IsNoFirstLaunchAndTheAccountsStay) {
  const auto& held = GetParam().held;
  markInstalled();
  signInWithMode("1001", 0);
  const auto store = platform::DeviceDirectory::preferences() / "Standard.sqlite";
  // Written after the set-up steps, so that the launch is what meets the unreadable content.
  ASSERT_TRUE(platform::AtomicFile::write(store, held));
  std::vector<std::string> console;
  // The sink refers to a local vector, so it must be removed before the test returns. No ASSERT
  // stands between setting and removing it, because a failing one would return early and leave the
  // sink with a dangling reference.
  platform::Console::setSink([&console](std::string_view line) { console.emplace_back(line); });
  launch();
  platform::Console::setSink({});

  EXPECT_TRUE(keychainFlag("SignInComplted"));
  EXPECT_TRUE(keyvant::PVUserHandler::shared()->getUser("1001"));
  // The content is kept byte for byte in a file beside the store, so setting it aside loses
  // nothing.
  EXPECT_EQ(platform::AtomicFile::read(store.string() + ".unreadable", platform::AtomicFile::kDocumentBytes), held);
  // Shows that the defaults can be written and read again after the old store was moved away.
  EXPECT_EQ(platform::UserDefaults::standard().stringForKey("APP_NAME"), "Keyvant");
  EXPECT_TRUE(std::any_of(console.begin(), console.end(),
                          [](const std::string& line) { return line.find("is set aside as") != std::string::npos; }));
  EXPECT_TRUE(endsOn(Root::tabShell));
}

INSTANTIATE_TEST_SUITE_P(Held, UnreadableSettingsStore,
                         ::testing::Values(UnreadableStoreCase{"Garbage", std::string(2048, '\x7f')},
                                           UnreadableStoreCase{"Empty", std::string()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartUpTest, PreparesThePlatformAndTheAnalyticsSDKInOrder) {
  markInstalled();
  signInWithMode("1001", 0);
  platform::ui::Application::shared().setApplicationIconBadgeNumber(4);
  // Clears the stored token, so the one seen at the end must come from this launch's registration.
  keyvant::PVUtil::shared()->setDeviceToken(std::nullopt);
  launch();

  EXPECT_EQ(platform::ui::Application::shared().applicationIconBadgeNumber(), 0);
  // Comparing the whole list checks the order as well as the calls: one that is missing, extra or
  // swapped fails the test.
  EXPECT_EQ(analytics->calls,
            (std::vector<std::string>{"initializeWithVerbose:false", "setTheme", "setSettingsTheme",
                                      "setFeedbackTheme", "setUserConsentTheme", "checkForAppUpdate"}));
  EXPECT_EQ(keyvant::PVUtil::shared()->appConfig(), keyvant::PVConfiguration::LiveMDM);

  const auto options = UserNotificationCenter::current().requestedAuthorizationOptions();
  ASSERT_TRUE(options);
  EXPECT_TRUE(options->badge && options->sound && options->alert);

  // The registration answers with the push token, which the app keeps as hexadecimal.
  EXPECT_TRUE(pumpUntil([] { return keyvant::PVUtil::shared()->deviceToken() == servicestest::kPushToken; }));
}

TEST_F(StartUpTest, ASignedOutLaunchDoesNotAskForAnUpdate) {
  markInstalled();
  launch();
  // The signed-in launch makes six calls. Without an account the last one, checkForAppUpdate,
  // falls away, which leaves five ending in setUserConsentTheme.
  EXPECT_EQ(analytics->calls.size(), 5u);
  EXPECT_EQ(analytics->calls.back(), "setUserConsentTheme");
}

struct PermissionCase {
  const char* name;
  bool userAllows;
  bool requestFails;
};

class NotificationPermission : public StartUpTest, public ::testing::WithParamInterface<PermissionCase> {};

TEST_P(NotificationPermission, WhateverTheAnswerTheSignInCategoryIsInstalled) {
  // The answer to the permission request is preset in the device profile, so it must be in place
  // before the launch makes the request.
  platform::device::DeviceProfile::update([&](platform::device::DeviceSettings& settings) {
    settings.notifications.userAllows = GetParam().userAllows;
    settings.notificationRequestFails = GetParam().requestFails;
  });
  launch();
  // Read without pumping, so the category has to be installed by the time launch() returns,
  // whichever way the request was answered.
  const auto categories = UserNotificationCenter::current().notificationCategories();
  ASSERT_EQ(categories.size(), 1u);
  EXPECT_EQ(categories[0].identifier, "SIGNIN_PUSH");
  ASSERT_EQ(categories[0].actions.size(), 2u);
  EXPECT_EQ(categories[0].actions[0].identifier, "Allow");
  EXPECT_EQ(categories[0].actions[0].title, "Allow");
  EXPECT_FALSE(categories[0].actions[0].options.destructive);
  EXPECT_EQ(categories[0].actions[1].identifier, "Deny");
  EXPECT_EQ(categories[0].actions[1].title, "Deny");
  EXPECT_TRUE(categories[0].actions[1].options.destructive);
}

INSTANTIATE_TEST_SUITE_P(Answers, NotificationPermission,
                         ::testing::Values(PermissionCase{"Granted", true, false},
                                           PermissionCase{"Refused", false, false},
                                           PermissionCase{"Failed", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// No account is saved through signIn() here. Account 2002 reaches the handler only because the
// launch takes it over from the items left behind.
TEST_F(StartUpTest, TheMigrationRoadMakesThePreviousVersionsAccountCurrent) {
  markInstalled();
  leavePreviousVersionAccount("2002");
  launch();

  const auto current = keyvant::PVUserHandler::shared()->getCurrentUser();
  ASSERT_TRUE(current);
  EXPECT_EQ(current->kuid, "2002");
  EXPECT_EQ(current->isMigrated, true);
  EXPECT_EQ(current->userEmail, "old@kelo.test");
  EXPECT_TRUE(keychainFlag("SignInComplted"));
  // The previous version's set-up counts as done: no MFA offer.
  EXPECT_TRUE(endsOn(Root::tabShell));
}

// The sign-in flag is set, but there is neither an account nor anything to migrate. The launch
// then clears the flag, so the next one starts as plainly signed out.
TEST_F(StartUpTest, TheMigrationRoadWithoutPreviousItemsClearsTheSignInFlag) {
  markInstalled();
  setKeychainFlag("SignInComplted", true);
  launch();
  EXPECT_FALSE(keychainFlag("SignInComplted"));
  EXPECT_FALSE(keyvant::PVUserHandler::shared()->getCurrentUser());
  EXPECT_TRUE(endsOn(Root::signInStart));
}

// The accounts are there but unreadable, which must not be taken for having none. With no accounts
// at all the launch clears the sign-in flag, as the test above shows. Here the flag has to stay,
// or a passing read failure would sign the user out for good.
TEST_F(StartUpTest, AccountsThatCannotBeReadForNowStaySignedInForTheNextLaunch) {
  markInstalled();
  signInWithMode("1001", 0);
  {
    // The accounts' items, in the app group, cannot be read at this launch; the sign-in flag can.
    const std::string appGroup = keyvant::PVConfiguration(keyvant::PVConfiguration::LiveMDM).appGroup();
    // The filter matches on the access group, so items outside the app group stay readable. The
    // object works until the end of the block, which is why the first launch happens inside it and
    // the second one after it.
    const keyvanttest::UnreadableKeychainItems unreadable(
        [appGroup](const auto& query) { return query.accessGroup == appGroup; });
    launch();
    EXPECT_TRUE(endsOn(Root::signInStart)) << appRoot()->displayName();
  }
  // This launch showed the sign-in start without clearing the flag, and that is what lets the next
  // launch reach the tabs.
  EXPECT_TRUE(keychainFlag("SignInComplted"));

  launch();
  EXPECT_TRUE(endsOn(Root::tabShell));
}

TEST_F(StartUpTest, SkippingTheRoleProposalLeadsToTheTabShellForGood) {
  markInstalled();
  signInWithMode("1001", 1);
  editAccount("1001", [](keyvant::PVUser& user) { user.isRecovery = true; });
  launch();
  ASSERT_TRUE(endsOn(Root::deviceRole));
  const auto proposal = std::dynamic_pointer_cast<keyvant::PVSecondaryConfigurationController>(rootScreen());
  // The screen holds its skip item weakly, so the item must still be alive before it is
  // dereferenced for the tap.
  ASSERT_TRUE(proposal && proposal->skipItem.lock());
  const auto skipped = testsupport::tapByName(*proposal->skipItem.lock());
  ASSERT_TRUE(skipped.succeeded()) << skipped.failureReason();
  EXPECT_TRUE(endsOn(Root::tabShell));
  // The choice is stored on the account, not just in the running shell. A later launch thus begins
  // like the RoleProposalSkipped row and goes straight to the tabs.
  EXPECT_TRUE(keyvant::PVUserHandler::shared()->getUser("1001")->skippedSecondaryPromotion);
}

// The app passcode.

class PasscodeStartUpTest : public StartUpTest {
 protected:
  PasscodeStartUpTest() {
    markInstalled();
    // An account that would get the MFA offer without the passcode.
    signInWithMode("1001", -1);
    setKeychainFlag("isPassCodeEnabled", true);
    // With no preset answer the owner check stays open until the test answers it, which lets the
    // tests look at the lock while it is waiting.
    platform::device::DeviceProfile::update(
        [](platform::device::DeviceSettings& settings) { settings.ownerCheckAnswer.reset(); });
  }

  // Waits in two steps, because the lock becomes root before its prompt is necessarily showing.
  // The outcome of the second wait is not returned; a prompt that never came makes answer() fail
  // instead. Callers have to check the returned lock for null.
  std::shared_ptr<keyvant::PVBiometricViewController> lockWaitingForTheOwner() {
    const auto lock = waitForRoot<keyvant::PVBiometricViewController>();
    pumpUntil([] { return platform::auth::OwnerCheckPrompt::shared().isShowing(); });
    return lock;
  }
  // A failing ASSERT leaves only this helper, not the test that called it, so the calling test
  // runs on and its later checks may fail as well.
  void answer(platform::device::OwnerCheckAnswer answer) {
    ASSERT_TRUE(platform::auth::OwnerCheckPrompt::shared().answer(answer));
  }
};

TEST_F(PasscodeStartUpTest, TheLockComesFirstAndLeadsToTheTabShell) {
  launch();
  const auto lock = lockWaitingForTheOwner();
  ASSERT_TRUE(lock);
  EXPECT_EQ(platform::auth::OwnerCheckPrompt::shared().shownReason(), "Authenticate");
  EXPECT_TRUE(lock->viewAlert.lock()->isHidden());
  answer(platform::device::OwnerCheckAnswer::allow);
  // The account has modePref -1, which would bring the passwordless offer without a passcode.
  // Ending on the tabs shows that the way through the lock leaves the offer out.
  EXPECT_TRUE(endsOn(Root::tabShell));
}

TEST_F(PasscodeStartUpTest, AFailedCheckKeepsTheLockUntilTheOwnerPasses) {
  launch();
  const auto lock = lockWaitingForTheOwner();
  ASSERT_TRUE(lock);
  answer(platform::device::OwnerCheckAnswer::deny);
  // The refusal reaches the lock screen through the main loop, so the alert is awaited before the
  // root is checked.
  pumpUntil([&] { return !lock->viewAlert.lock()->isHidden(); });
  EXPECT_EQ(appRoot(), lock);

  const auto unlocked = platform::ui::ScreenDriver().tap(platform::ui::ViewQuery::outlet("buttonOK"));
  ASSERT_TRUE(unlocked.succeeded()) << unlocked.failureReason();
  EXPECT_TRUE(lock->viewAlert.lock()->isHidden());
  // Confirming the alert starts a second owner check. It has to be showing before it can be
  // answered, since answer() asserts that a prompt took the answer.
  pumpUntil([] { return platform::auth::OwnerCheckPrompt::shared().isShowing(); });
  answer(platform::device::OwnerCheckAnswer::allow);
  EXPECT_TRUE(endsOn(Root::tabShell));
}

TEST_F(PasscodeStartUpTest, ALaunchQuickActionOpensItsTargetBehindTheLock) {
  launch({{"shortcutItem", {{"type", "ViewSessionsAction"}, {"localizedTitle", "Sessions"}}}});
  ASSERT_TRUE(lockWaitingForTheOwner());
  // While the lock stands the action is only held back: nothing of its target may be recorded
  // before the owner passes.
  EXPECT_FALSE(defaultsFlag("showSessions"));
  answer(platform::device::OwnerCheckAnswer::allow);
  // The action's own shell follows the tabs the owner lands on.
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_TRUE(endsOn(Root::tabShell));
  EXPECT_TRUE(routedTo("showSessions"));
}

TEST_F(StartUpTest, ALaunchQuickActionOpensItsTargetAtOnceWithoutThePasscode) {
  markInstalled();
  // With modePref -1 a plain launch would end on the passwordless offer, as the NoModeGetsTheOffer
  // row shows. The quick action goes to the tabs instead.
  signInWithMode("1001", -1);
  launch({{"shortcutItem", {{"type", "ViewDevicesAction"}, {"localizedTitle", "Devices"}}}});
  EXPECT_TRUE(endsOn(Root::tabShell));
  EXPECT_TRUE(routedTo("showDevices"));
}

TEST_F(StartUpTest, EnteringTheForegroundOnlyWritesToTheConsole) {
  markInstalled();
  launch();
  const auto root = appRoot();
  std::vector<std::string> lines;
  platform::Console::setSink([&lines](std::string_view line) { lines.emplace_back(line); });
  platform::ui::Application::shared().enterBackground();
  platform::ui::Application::shared().enterForeground();
  // Queued work runs while the sink is still set, so anything it writes also lands in the list.
  drainMain();
  platform::Console::setSink({});
  // An exact comparison: going to the background must write nothing, and entering the foreground
  // exactly one line.
  EXPECT_EQ(lines, (std::vector<std::string>{"applicationWillEnterForeground"}));
  EXPECT_EQ(appRoot(), root);
}

// The launch sync, against the accounts server. The app runs as the fixture prepared it, with the
// push token the server registered.

class LaunchSyncTest : public StartUpTest {
 protected:
  // The tests of this fixture do not call launch(). They call launchSync() on the app themselves,
  // so the requests they count are their own.
  LaunchSyncTest() { installApp(); }

  // The phone names itself by the Base32 form of its push token.
  static std::string encodedPushToken() {
    return platform::Base32::encode(platform::dataFromString(servicestest::kPushToken));
  }
  static std::string launchSyncPath() {
    return "/api/v1/account/self/user/self/device/" + encodedPushToken() + "/launchsync";
  }

  // The server's state of account 1001 on this phone: MFA with push preferred, and this phone,
  // its primary device, registered under `phoneName`.
  void seedAccountOnThisPhone(const std::string& phoneName) {
    // The seed uses this phone's own device token, push token and public key, so that the server
    // knows the device the sync asks about.
    localkelo::DeviceSeed phone{"1001", deviceTokenOf("1001"), servicestest::kPushToken, publicKeyOfThisDevice()};
    phone.description.deviceName = phoneName;
    server().registerDevice(phone);
    server().deviceState().setSecurity("1001", {.mode = 1, .modePref = 0});
  }
};

TEST_F(LaunchSyncTest, StoresTheRepliedAccountAndThenCallsBack) {
  signInWithMode("1001", 0);
  seedAccountOnThisPhone("Work Phone");

  bool synced = false;
  app->launchSync("1001", [&synced] { synced = true; });
  ASSERT_TRUE(pumpUntil([&] { return synced; }));
  // The device name exists only in the server's seed, so finding it here means the reply was
  // stored. It is read as soon as the callback has run, which also shows that storing comes first.
  EXPECT_EQ(keyvant::PVUserHandler::shared()->getUser("1001")->primaryDeviceName, "Work Phone");
  const auto requests = requestsTo(launchSyncPath());
  ASSERT_EQ(requests.size(), 1u);
  // The encoded push token travels twice, in the path and as the device_token query item, and both
  // must agree.
  EXPECT_EQ(requests[0].queryItem("device_token"), encodedPushToken());
}

TEST_F(LaunchSyncTest, AFailedSyncLeavesTheAccountAndDoesNotCallBack) {
  signInWithMode("1001", 0);
  // The server fails: the failure is only logged.
  kelo.accounts().answerNext(
      "GET", launchSyncPath(),
      {localkelo::AccountsReplies::errorList(500, "Z100", "x")});

  // The counter is shared with the sink and atomic, so counting holds up whichever thread writes
  // the line and however long the sink is kept.
  auto failures = std::make_shared<std::atomic<int>>(0);
  platform::Console::setSink([failures](std::string_view line) {
    if (line.starts_with("Launch sync failed")) ++*failures;
  });
  bool synced = false;
  app->launchSync("1001", [&synced] { synced = true; });
  // No callback is expected, so the logged failure is the sign that the request has come to its
  // end. Checking earlier would find synced false merely because no reply was in yet.
  pumpUntil([&] { return *failures > 0; });
  platform::Console::setSink({});
  EXPECT_FALSE(synced);
  EXPECT_EQ(requestsTo(launchSyncPath()).size(), 1u);
  const auto account = keyvant::PVUserHandler::shared()->getUser("1001");
  ASSERT_TRUE(account);
  // The name is still unset, as before the sync: a failed reply changes nothing in the stored
  // account.
  EXPECT_FALSE(account->primaryDeviceName);
}

// No account, or one that left the phone (its answer would have nowhere to go): nothing is sent.
TEST_F(LaunchSyncTest, WithoutASignedInAccountNothingIsSent) {
  signInWithMode("1001", 0);
  // Account 1001 is signed in throughout, so it is the id passed in that stops the request: once
  // empty, once not known on this phone.
  for (const std::string kuid : {"", "9999"}) {
    bool synced = false;
    app->launchSync(kuid, [&synced] { synced = true; });
    drainMain();
    EXPECT_FALSE(synced) << kuid;
  }
  // The path names the device and not the account, so this one check would catch a request sent
  // for either id.
  EXPECT_TRUE(requestsTo(launchSyncPath()).empty());
}

}  // namespace
}  // namespace shelltest
