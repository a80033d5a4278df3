#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "deviceshell/DeviceShell.h"
#include "deviceshell/PhoneSearch.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/Predicate.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/UserPrefManager.h"
#include "tests/app/shell/TwoAccountRoadFixture.h"

namespace signouttest {
namespace {

using shelltest::TwoAccountRoadTest;

struct SignedInAccount {
  std::int64_t kuid;
  const char* email;
  // Its saved search of "report", as the phone's search lists it.
  const char* savedSearch;
  const char* row;
};
const SignedInAccount kAshaRao{1001, "asha@kelo.test", "Asha reports", "Asha Rao"};
const SignedInAccount kRaviKumar{1002, "ravi@kelo.test", "Ravi reports", "Ravi Kumar"};

std::string savedAs(const char* name) {
  return std::string(
             "tap Search\nwait\ntype searchQueryBar \"report\"\nreturn\nwait\ntap searchsdk-more\n"
             "alert \"Save Search\"\ntype \" Enter a name to save this search\" \"") +
         name +
         "\"\nalert Save\nwait\n"
         // The confirmation's snackbar lies over the tabs until its time is up.
         "tap searchsdk-back\nwait\nclock +10\n";
}

// The ways an account leaves the phone.
// This phone is each account's primary device: its card, shown first, turns MFA off, Asha's once
// she confirms, Ravi's once the owner check passes.
constexpr const char* kTheCard = "screen\ntap switchDisableMFA\ntap \"TURN OFF\"\nwait\ntap buttonSignout\nwait\n";
constexpr const char* kRavisCard =
    "screen\ntap switchDisableMFA\nowner-check allow\nwait\ntap buttonSignout\nwait\n";
const std::string kRaviFromSettings = std::string("tab Settings\nrow \"Sign out\"\n") + kRavisCard;
const std::string kAshaFromManageMode =
    std::string(
        "open-url kkvmdm://open?showscreen=switchaccounts\ntap Manage\ntap \"Sign out\" in \"Asha Rao\"\n") +
    kTheCard;
const std::string kAshaFromLink =
    std::string("open-url kkvmdm://open?purpose=signout&kuid=1001\n") + kTheCard;
constexpr const char* kServerSignsRaviOut = "accounts-server sign-out 1002\n";
// Then what the app says of it, and its OK.
constexpr const char* kToldAndOK = "screen\ntap OK\nwait\n";
constexpr const char* kSessionExpired = "Your session has expired. Please sign in again.";
constexpr const char* kRavisCodeWent =
    "1 code on this phone was removed with this account. Signing in again and Sync bring it back.";

// A sign-in elsewhere of Ravi's, which his session's end leaves pending: its push answered Allow
// from the notification, after his owner check. The clock moves on first: the extension counts its
// signatures' nonces from it.
constexpr const char* kRaviAllowsFromTheNotification =
    "clock +5\nattempt 1002 push --token from-the-notification --no-push\n"
    "push --extension {\"aps\": {\"alert\": {\"title\": \"Sign-in attempt\"}, \"category\": \"SIGNIN_PUSH\"}, "
    "\"rfid\": \"tokenid=from-the-notification&kuid=1002&url=https%3A%2F%2Faccounts.kelo.test\"}\n"
    "tap Allow\nowner-check allow\nwait\n";
// The app as the extension meets the server's sign-out: in front, in the background and told as it
// comes to the front, or not running and told as it starts.
const std::string kInFront = std::string(kRaviAllowsFromTheNotification) + kToldAndOK;
const std::string kInTheBackground =
    std::string("background\n") + kRaviAllowsFromTheNotification + "foreground\n" + kToldAndOK;
const std::string kNotRunning =
    std::string("background\n") + kRaviAllowsFromTheNotification + "relaunch\nwait\n" + kToldAndOK;
// Ravi leaves as the last account; as the other account, Asha current; or as the current of two.
const std::string kRaviLast = kAshaFromManageMode + "row \"Ravi Kumar\"\nwait\n" + kServerSignsRaviOut;
const std::string kRaviBesideAsha = std::string(TwoAccountRoadTest::kChooseAsha) + kServerSignsRaviOut;

struct SignOutRoad {
  const char* name;
  // From the two accounts; ends once every account in `leaving` has gone and the app settled on
  // the account chooser or the first screen.
  std::string road;
  std::vector<SignedInAccount> leaving;
  // What the last "screen" step (the confirmation, or what the app says once the account has gone)
  // shows: the words every road shows there, and what it says of the phone's codes, if anything.
  const char* said;
  const char* toldOfCodes;
  // The notification extension runs beside the app.
  bool withTheExtension = false;
};

class SignOutEffectsTest : public TwoAccountRoadTest, public ::testing::WithParamInterface<SignOutRoad> {
 protected:
  // Asha and Ravi signed in, each with a saved search; Ravi current, his code on the phone synced
  // with his account (the phone's backup), every tour of the phone passed.
  static void SetUpTestSuite() {
    preparePhone<SignOutEffectsTest>(std::string(kAshaSignsIn) + savedAs(kAshaRao.savedSearch) + kRaviSignsIn +
                                     savedAs(kRaviKumar.savedSearch) +
                                     "tap Authenticator\ntap Add\nrow 0\nscan "
                                     "\"otpauth://totp/Example:alice@example.com?secret=JBSWY3DPEHPK3PXP&issuer="
                                     "Example\"\n"
                                     "tap coachMarkHint\ntap coachMarkHint\n"
                                     "tap Sync\ntype fieldPassphrase \"blue harbour\"\ntap Continue\nwait\ntap Home\n");
  }
  static void TearDownTestSuite() { forgetPreparedPhone(); }

  static std::int64_t rowsOf(const char* entity, std::int64_t kuid, const char* field = "account_kuid") {
    const auto stack = searchkit::KeloSearchKit::sharedInstance()->coreDataStack();
    if (!stack) return -1;
    const auto count =
        stack->context()->count({entity, platform::objectstore::Predicate::equal(field, kuid)});
    return count ? static_cast<std::int64_t>(*count) : -1;
  }
  // Stored on the phone, not only registered.
  static bool hasDefault(const std::string& key) {
    return platform::UserDefaults::standard().dictionaryRepresentation().contains(key);
  }
  static std::string searchSettingsOf(const SignedInAccount& account) {
    return searchkit::UserPrefManager::preferenceKey("ServiceOrder_", account.kuid);
  }
};

// Whichever way an account leaves the phone, the analytics no longer sends as it, the search keeps
// nothing of it (its user, its rows, its saved searches in the phone's search), its own settings go
// while the staying account's settings and the phone's tours stay, and the phone's codes stay with
// the staying account or go with the last one, said where it happens. The server's sign-out met by
// the notification extension is said by the app, whichever state the extension finds it in. Each
// road starts from a copy of one phone prepared once; then a person meets the account that stays
// (or goes on as a guest).
TEST_P(SignOutEffectsTest, EachRoadTakesOnlyTheSignedInAccountsOwn) {
  const auto& road = GetParam();
  const SignedInAccount* staying = nullptr;
  for (const auto* account : {&kAshaRao, &kRaviKumar}) {
    bool leaves = false;
    for (const auto& gone : road.leaving) leaves = leaves || gone.kuid == account->kuid;
    if (!leaves) staying = account;
  }
  const std::string goOn = staying ? std::string("row \"") + staying->row + "\"\nwait\ntap Authenticator\ntap Home\n"
                                   : std::string("tap \"Continue as guest\"\nwait\ntap Authenticator\n");
  // The analytics server offers this version's update at each launch of the copy.
  const auto run = runOnKeptPhone(device.path(), "alert Skip\n" + road.road + goOn + "shake\nalert Feedback\nwait\n",
                                  road.withTheExtension ? std::optional<std::filesystem::path>(
                                                              KEYVANT_NOTIFICATION_EXTENSION)
                                                        : std::nullopt);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto told = lastStep(run.output, "screen");
  EXPECT_NE(told.find(road.said), std::string::npos) << told;
  if (road.toldOfCodes) {
    EXPECT_NE(told.find(road.toldOfCodes), std::string::npos) << told;
  } else {
    EXPECT_EQ(told.find("removed with this"), std::string::npos) << told;
  }
  const auto codes = lastStep(run.output, "tap Authenticator");
  const auto home = lastStep(run.output, staying ? "tap Home" : "tap \"Continue as guest\"");
  // The feedback form shows the analytics SDK's user as its sender.
  const auto sender = lastStep(run.output, "wait");
  const auto search = searchkit::KeloSearchKit::sharedInstance();
  for (const auto& gone : road.leaving) {
    SCOPED_TRACE(gone.email);
    EXPECT_EQ(sender.find(gone.email), std::string::npos) << sender;
    EXPECT_NE(search->getCurrentUserKUID(), std::to_string(gone.kuid));
    EXPECT_EQ(rowsOf("SavedSearches", gone.kuid), 0);
    EXPECT_EQ(rowsOf("SearchHistory", gone.kuid), 0);
    EXPECT_EQ(rowsOf("UserAccounts", gone.kuid, "kuid"), 0);
    EXPECT_FALSE(deviceshell::PhoneSearch::entryTitled(gone.savedSearch));
    EXPECT_FALSE(hasDefault(searchSettingsOf(gone)));
  }
  // Ravi's code is synced with his account: those settings are his.
  const bool raviStays = staying == &kRaviKumar;
  EXPECT_EQ(hasDefault("AuthSyncEnable"), raviStays);
  EXPECT_EQ(hasDefault("LastSyncedTime"), raviStays);
  EXPECT_EQ(platform::UserDefaults::standard().stringForKey("PreferredSyncAccountKUID"),
            raviStays ? std::optional<std::string>("1002") : std::nullopt);
  EXPECT_EQ(hasDefault("Coach_TPAuth_Tap"), staying != nullptr);
  if (!staying) {
    EXPECT_NE(codes.find("Label \"No accounts yet\""), std::string::npos) << codes;
    EXPECT_NE(sender.find("Label \"Anonymous\""), std::string::npos) << sender;
    return;
  }
  SCOPED_TRACE(staying->email);
  EXPECT_NE(sender.find(std::string("TextField \"") + staying->email + "\""), std::string::npos) << sender;
  EXPECT_EQ(rowsOf("SavedSearches", staying->kuid), 1);
  EXPECT_TRUE(deviceshell::PhoneSearch::entryTitled(staying->savedSearch));
  EXPECT_TRUE(hasDefault(searchSettingsOf(*staying)));
  EXPECT_NE(codes.find("Example"), std::string::npos) << codes;
  EXPECT_EQ(codes.find("last synced") != std::string::npos, raviStays) << codes;
  EXPECT_EQ(home.find("coachMarkHint"), std::string::npos) << home;
}

const SignOutRoad kSignOutRoads[] = {
    {"SettingsTheCurrentOfTwo", kRaviFromSettings, {kRaviKumar}, "SIGN OUT", nullptr},
    {"SettingsTheLastAccount",
     std::string(kRaviFromSettings) + "row \"Asha Rao\"\nwait\ntab Settings\nrow \"Sign out\"\n" + kTheCard,
     {kRaviKumar, kAshaRao},
     "SIGN OUT",
     "1 code on this phone will be removed with this last account."},
    {"ManageModeAnAccountNotCurrent", kAshaFromManageMode, {kAshaRao}, "SIGN OUT", nullptr},
    {"TheSignOutLink", kAshaFromLink, {kAshaRao}, "SIGN OUT", nullptr},
    {"TheServersSeenAtARefresh",
     std::string(kServerSignsRaviOut) + "pull-to-refresh\nwait\n" + kToldAndOK,
     {kRaviKumar},
     kSessionExpired,
     nullptr},
    {"TheServersSeenAtALaunch",
     std::string(kServerSignsRaviOut) + "relaunch\nwait\n" + kToldAndOK,
     {kRaviKumar},
     kSessionExpired,
     nullptr},
    {"TheServersSeenAtARequestsAnswer",
     std::string(kServerSignsRaviOut) + "row \"Active sessions\"\nwait\n" + kToldAndOK,
     {kRaviKumar},
     kSessionExpired,
     nullptr},
    {"ARefreshTokenRefused",
     std::string(kServerSignsRaviOut) + "clock +3700\npull-to-refresh\nwait\n" + kToldAndOK,
     {kRaviKumar},
     kSessionExpired,
     nullptr},
    {"TheServersOfTheLastAccount",
     kRaviLast + "pull-to-refresh\nwait\n" + kToldAndOK,
     {kAshaRao, kRaviKumar},
     kSessionExpired,
     kRavisCodeWent},
    {"TheExtensionsOfTheLastAccountInFront", kRaviLast + kInFront, {kAshaRao, kRaviKumar}, kSessionExpired,
     kRavisCodeWent, true},
    {"TheExtensionsOfTheLastAccountInTheBackground", kRaviLast + kInTheBackground, {kAshaRao, kRaviKumar},
     kSessionExpired, kRavisCodeWent, true},
    {"TheExtensionsOfTheLastAccountNotRunning", kRaviLast + kNotRunning, {kAshaRao, kRaviKumar},
     kSessionExpired, kRavisCodeWent, true},
    {"TheExtensionsOfAnotherAccountInFront", kRaviBesideAsha + kInFront, {kRaviKumar}, kSessionExpired, nullptr,
     true},
    {"TheExtensionsOfAnotherAccountInTheBackground", kRaviBesideAsha + kInTheBackground, {kRaviKumar},
     kSessionExpired, nullptr, true},
    {"TheExtensionsOfAnotherAccountNotRunning", kRaviBesideAsha + kNotRunning, {kRaviKumar}, kSessionExpired,
     nullptr, true},
    {"TheExtensionsOfTheCurrentOfTwoInFront", std::string(kServerSignsRaviOut) + kInFront, {kRaviKumar},
     kSessionExpired, nullptr, true},
    {"TheExtensionsOfTheCurrentOfTwoInTheBackground", std::string(kServerSignsRaviOut) + kInTheBackground,
     {kRaviKumar}, kSessionExpired, nullptr, true},
    {"TheExtensionsOfTheCurrentOfTwoNotRunning", std::string(kServerSignsRaviOut) + kNotRunning, {kRaviKumar},
     kSessionExpired, nullptr, true},
};

INSTANTIATE_TEST_SUITE_P(Roads, SignOutEffectsTest, ::testing::ValuesIn(kSignOutRoads),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace signouttest
