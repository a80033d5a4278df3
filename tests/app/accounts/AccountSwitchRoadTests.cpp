#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "deviceshell/DeviceShell.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/Predicate.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/DataStore/SearchHistory.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/UserPrefManager.h"
#include "tests/app/shell/TwoAccountRoadFixture.h"

namespace accountstest {
namespace {

constexpr std::int64_t kAsha = 1001;
constexpr std::int64_t kRavi = 1002;
// Each sample account's 36 personal contacts and 12 colleagues.
constexpr std::size_t kSampleContacts = 48;

// Two accounts of one phone: what the search shows and the store holds for each.
class AccountSwitchRoadTest : public shelltest::TwoAccountRoadTest {
 protected:
  static std::size_t count(const std::string& shown, const std::string& text) {
    std::size_t found = 0;
    for (auto at = shown.find(text); at != std::string::npos; at = shown.find(text, at + 1)) ++found;
    return found;
  }
  static std::size_t rowsOf(const std::string& entity, const std::string& accountField,
                            std::int64_t account) {
    auto& store = *searchkit::KeloSearchKit::sharedInstance()->coreDataStack()->context();
    const auto rows = store.fetch({entity, platform::objectstore::Predicate::equal(accountField, account)});
    return rows ? rows->size() : 0;
  }
  // The push of an account alert whose details are `rfid`.
  static std::string alertPush(const std::string& rfid) {
    return "push {\"aps\":{\"category\":\"ALERT_PUSH\",\"alert\":\"Kelo\"},\"rfid\":\"" + rfid + "\"}\n";
  }
  static bool ordersChats(std::int64_t account) {
    const auto order = searchkit::UserPrefManager::storedOrderedServiceListForUser(account);
    return order && std::find(order->begin(), order->end(), "jabbro") != order->end();
  }
};

// Asha signed in, then Ravi beside her and current: the phone each road of the suite starts from.
class TwoAccountsSignedIn : public AccountSwitchRoadTest {
 protected:
  static void SetUpTestSuite() {
    preparePhone<AccountSwitchRoadTest>(std::string(kAshaOnHomeCommands) + kRaviSignsIn);
  }
  static void TearDownTestSuite() { forgetPreparedPhone(); }
};

struct HeldWidgetData {
  const char* name;
  // Leaves Ravi current with his widget-data download held.
  std::string road;
};

class HeldWidgetDataRoads : public AccountSwitchRoadTest,
                            public ::testing::WithParamInterface<HeldWidgetData> {};

// A widget-data reply asked for Ravi that lands once Asha is current is no data of hers: her search
// offers her own services, and his are his again once he is current.
TEST_P(HeldWidgetDataRoads, TheReplyIsNotWrittenForTheAccountCurrentWhenItLands) {
  const auto run = runRoad(std::string(kAshaOnHomeCommands) + GetParam().road + kChooseAsha +
                           "search-server widget-data release\nwait\ntap Search\nwait\nscreen\n"
                           "tap searchsdk-back\nwait\n" +
                           kChooseRavi + "tap Search\nwait\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto ashas = lastStep(run.output, "screen");
  EXPECT_NE(ashas.find("Label \"Quillo\""), std::string::npos) << ashas;
  EXPECT_EQ(ashas.find("Label \"Jabbro\""), std::string::npos) << "Ravi's chats in Asha's search\n" << ashas;
  EXPECT_FALSE(ordersChats(kAsha));
  const auto ravis = lastStep(run.output, "tap Search");
  EXPECT_NE(ravis.find("Label \"Jabbro\""), std::string::npos) << ravis;
  EXPECT_TRUE(ordersChats(kRavi));
  // The widget tables hold the data of the account current last.
  EXPECT_EQ(rowsOf("UserAccounts", "kuid", kRavi), 1U);
  EXPECT_EQ(rowsOf("UserAccounts", "kuid", kAsha), 0U);
}

INSTANTIATE_TEST_SUITE_P(
    Roads, HeldWidgetDataRoads,
    ::testing::Values(
        HeldWidgetData{"TheAddedAccountsFirstDownload",
                       "search-server widget-data hold\nopen-url kkvmdm://open?showscreen=switchaccounts\n"
                       "tap Add\nwait\ntap \"Share with my identity\"\nwait\n"},
        HeldWidgetData{"ADataSyncOfTheSearchSettings",
                       std::string(shelltest::TwoAccountRoadTest::kRaviSignsIn) +
                           shelltest::TwoAccountRoadTest::kSearchSettings +
                           "row \"Data\"\nsearch-server widget-data hold\nalert Sync\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Ravi's contacts sync, its first page held while Asha becomes current: the page is not written and
// the run asks no further page, so no contact of Asha's is stored as his.
TEST_F(TwoAccountsSignedIn, AContactsRunEndsAtASwitch) {
  const auto run = runRoad(std::string(kSearchSettings) +
                           "row \"Contacts\"\nsearch-server contacts hold\nalert Sync\n" + kChooseAsha +
                           "search-server contacts release\nwait\n" + kChooseRavi +
                           "tap Search\nwait\ntype searchQueryBar \"Meera Nair\"\nwait\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  EXPECT_EQ(rowsOf("UserContacts", "account_kuid", kRavi), kSampleContacts);
  EXPECT_EQ(rowsOf("UserContacts", "account_kuid", kAsha), kSampleContacts);
  const auto suggested = lastStep(run.output, "wait");
  EXPECT_EQ(count(suggested, "Label \"Meera Nair\""), 1U) << suggested;
}

// Home's drawer makes Asha current again: her search is hers, with her contacts, recent and saved
// searches, services and settings, and what she searches is stored as hers. Each account's
// highlighting setting holds for its own results.
TEST_F(AccountSwitchRoadTest, TheDrawersSwitchChangesTheSearchsAccount) {
  const auto run =
      runRoad(std::string(kAshaOnHomeCommands) +
              "tap Search\nwait\ntype searchQueryBar \"quarterly report\"\nreturn\nwait\n"
              "tap searchsdk-more\nalert \"Save Search\"\n"
              "type \" Enter a name to save this search\" \"Quarterly reports\"\nalert Save\nwait\n"
              "tap searchsdk-more\nalert \"Search Settings\"\nwait\n"
              "tap settingsSwitch in \"Highlight matching words in the search results\"\nback\nwait\n"
              "tap searchsdk-back\nwait\n" +
              kRaviSignsIn +
              "tap Search\nwait\ntype searchQueryBar \"budget\"\nreturn\nwait\ntap searchsdk-back\nwait\n"
              "tap viewMultiAccount\nwait\ntap buttonTick in \"Asha Rao\"\ntap OK\nwait\n"
              "tap Search\nwait\ntype searchQueryBar \"weekly report\"\nreturn\nwait\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  EXPECT_NE(between(run.output, "type searchQueryBar \"budget\"", "tap searchsdk-back").find("(marked"),
            std::string::npos)
      << "Ravi's results keep his highlighting";
  const auto query = lastStep(run.output, "tap Search");
  for (const auto* ashas : {"Label \"Quarterly reports\"", "Label \"quarterly report\"", "Label \"Helpa\""})
    EXPECT_NE(query.find(ashas), std::string::npos) << ashas << "\n" << query;
  for (const auto* ravis : {"Label \"budget\"", "Label \"Jabbro\""})
    EXPECT_EQ(query.find(ravis), std::string::npos) << ravis << "\n" << query;
  EXPECT_EQ(between(run.output, "type searchQueryBar \"weekly report\"").find("(marked"), std::string::npos)
      << "Asha's results without highlighting";
  const auto asked = searches();
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back().at("query"), "weekly report");
  EXPECT_EQ(("," + asked.back().at("services_list") + ",").find(",jabbro,"), std::string::npos)
      << asked.back().at("services_list");
  auto& store = *searchkit::KeloSearchKit::sharedInstance()->coreDataStack()->context();
  std::map<std::string, std::int64_t> searchedBy;
  for (const auto& row :
       store.fetch({"SearchHistory"})
           .value_or(std::vector<std::shared_ptr<platform::objectstore::ManagedObject>>())) {
    if (const auto history = std::dynamic_pointer_cast<searchkit::SearchHistory>(row))
      searchedBy[history->search_query()] = history->account_kuid();
  }
  EXPECT_EQ(searchedBy, (std::map<std::string, std::int64_t>{
                            {"quarterly report", kAsha}, {"budget", kRavi}, {"weekly report", kAsha}}));
  EXPECT_EQ(rowsOf("UserAccounts", "kuid", kAsha), 1U) << "her widget data, for her filters";
}

// Asha's alerts that come while Ravi is current are kept as hers: his Alerts show none of them,
// hers all three once home's drawer makes her current again.
TEST_F(TwoAccountsSignedIn, AnAccountsAlertsWhileAnotherIsCurrentAreKeptForIt) {
  const auto push = [](const char* alert) { return alertPush(alert) + "wait\n"; };
  const auto run = runRoad(push("type=1&sub_category=0&kuid=1001&browser=Chrome&location=Chennai") +
                           push("type=1&sub_category=0&kuid=1001&browser=Firefox&location=Pune") +
                           push("type=1&sub_category=1&kuid=1001") +
                           "tab Alerts\ntab Home\ntap viewMultiAccount\nwait\ntap buttonTick in \"Asha Rao\"\n"
                           "tap OK\nwait\ntab Alerts\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto ravis = between(run.output, "tab Alerts", "tab Home");
  EXPECT_EQ(count(ravis, "Label \"New signin into your Kelo Account\""), 0U) << ravis;
  EXPECT_EQ(count(ravis, "Label \"Your Kelo password has been changed\""), 0U) << ravis;
  const auto ashas = lastStep(run.output, "tab Alerts");
  EXPECT_EQ(count(ashas, "Label \"New signin into your Kelo Account\""), 2U) << ashas;
  EXPECT_EQ(count(ashas, "Label \"Your Kelo password has been changed\""), 1U) << ashas;
  for (const auto* place : {"Chennai", "Pune"}) EXPECT_NE(ashas.find(place), std::string::npos) << place;
}

// Ravi's twenty alerts scrolled to their end, then home's drawer makes Asha current: her three
// alerts, a shorter list, show from its top rather than a blank table past their end.
TEST_F(TwoAccountsSignedIn, AShorterListAfterASwitchShowsItsRowsWhereTheLongerOneWasScrolledToItsEnd) {
  std::string pushes;
  for (int alert = 0; alert < 23; ++alert) {
    pushes += alertPush(std::string("type=1&sub_category=0&kuid=") +
                        (alert < 20 ? "1002&location=Pune" : "1001&location=Chennai"));
  }
  const auto run = runRoad(pushes +
                           "tab Alerts\nscroll-to-end\ntab Home\ntap viewMultiAccount\nwait\n"
                           "tap buttonTick in \"Asha Rao\"\ntap OK\nwait\ntab Alerts\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto ravisEnd = between(run.output, "scroll-to-end", "tab Home");
  EXPECT_NE(ravisEnd.find("Label \"Pune\""), std::string::npos) << ravisEnd;
  const auto ashas = lastStep(run.output, "tab Alerts");
  EXPECT_EQ(count(ashas, "Label \"New signin into your Kelo Account\""), 3U) << ashas;
  EXPECT_EQ(count(ashas, "Label \"Chennai\""), 3U) << ashas;
  EXPECT_EQ(ashas.find("Pune"), std::string::npos) << ashas;
}

// A screen of Ravi's left open, with the Authenticator tab's settings, while home's drawer makes
// Asha current.
struct ScreenAtASwitch {
  const char* name;
  // From Ravi's Settings tab.
  const char* opening;
  // As the shell prints it.
  const char* screen;
  // Something typed there and not sent.
  bool holdsInput;
};

std::ostream& operator<<(std::ostream& out, const ScreenAtASwitch& row) { return out << row.name; }

// Asha saves a passphrase and, while the server holds its answer, switches to Ravi: the answer is
// Asha's, and the form that sent it saves nothing onto Ravi.
TEST_F(TwoAccountsSignedIn, APassphraseIsKeptForTheAccountItWasSetFor) {
  const auto run = runRoad(std::string(kChooseAsha) +
                           "tab Settings\nrow Recovery\nwait\ntap \"Set passphrase\"\nwait\n"
                           "type fieldPassphrase \"blue harbour\"\naccounts-server hold passphrase\ntap Save\n"
                           "tab Home\ntap viewMultiAccount\nwait\ntap buttonTick in \"Ravi Kumar\"\ntap OK\nwait\n"
                           "accounts-server release\nwait\ntab Settings\nrow Recovery\nwait\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  EXPECT_TRUE(server().accounts().passphrase("1001"));
  EXPECT_FALSE(server().accounts().passphrase("1002"));
  const auto asha = keyvant::PVUserHandler::shared()->getUser("1001");
  ASSERT_TRUE(asha);
  EXPECT_EQ(asha->passPhrase, "blue harbour");
  const auto ravi = keyvant::PVUserHandler::shared()->getUser("1002");
  ASSERT_TRUE(ravi);
  EXPECT_FALSE(ravi->passPhrase);
  EXPECT_FALSE(ravi->hasPassphrase.value_or(false));
  const auto ravisRecovery = lastStep(run.output, "wait");
  EXPECT_NE(ravisRecovery.find("Set a passphrase to back up your codes"), std::string::npos) << ravisRecovery;
}

// Ravi saves his profile and, while the server holds its answer, switches to Asha: what he sent
// was not discarded, so the switch does not say so, and the server keeps it.
TEST_F(TwoAccountsSignedIn, AProfileSaveUnderWayIsNotSaidToBeDiscardedAtASwitch) {
  const auto run = runRoad(
      "tab Settings\ntap \"Edit profile\"\nwait\ntype fieldNickName \" the sent\"\n"
      "accounts-server hold profile\ntap Save\n"
      "tab Home\ntap viewMultiAccount\nwait\ntap buttonTick in \"Asha Rao\"\ntap OK\nwait\n"
      "accounts-server release\nwait\ntab Settings\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto switched = between(run.output, "tap buttonTick");
  EXPECT_EQ(switched.find("discarded"), std::string::npos) << switched;
  const auto ashas = lastStep(run.output, "tab Settings");
  EXPECT_NE(ashas.find("Label \"asha@kelo.test\""), std::string::npos) << ashas;
  EXPECT_EQ(ashas.find("PVEditProfileViewController"), std::string::npos) << ashas;
  const auto ravis = server().accounts().profile("1002");
  ASSERT_TRUE(ravis);
  EXPECT_TRUE(ravis->displayName.ends_with(" the sent")) << ravis->displayName;
  const auto ashasProfile = server().accounts().profile("1001");
  ASSERT_TRUE(ashasProfile);
  EXPECT_EQ(ashasProfile->displayName.find("the sent"), std::string::npos) << ashasProfile->displayName;
}

// Asha deletes a recovery number and, while the server holds its answer, switches to Ravi: the
// answer is Asha's, and Ravi's screens say nothing of it as his.
TEST_F(TwoAccountsSignedIn, ANumbersDeletionAnsweredAfterASwitchIsNotSaidOverTheOtherAccount) {
  const auto ashasNumbers = server().recoveryNumbers().verified("1001").size();
  const auto run = runRoad(std::string(kChooseAsha) +
                           "tab Settings\nrow Recovery\nwait\naccounts-server hold /mfamobile/\n"
                           "tap Delete in \"+91 98450 00001\"\ntap DELETE\n"
                           "tab Home\ntap viewMultiAccount\nwait\ntap buttonTick in \"Ravi Kumar\"\ntap OK\nwait\n"
                           "accounts-server release\nwait\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  EXPECT_EQ(server().recoveryNumbers().verified("1001").size() + 1, ashasNumbers);
  const auto answered = between(run.output, "accounts-server release");
  EXPECT_NE(answered.find("Label \"Ravi Kumar\""), std::string::npos) << answered;
  EXPECT_EQ(answered.find("The number has been deleted"), std::string::npos) << answered;
}

// Ravi's approvals ask the owner check: while it waits, Allow tapped again asks no second one.
TEST_F(TwoAccountsSignedIn, AllowAgainWhileTheOwnerCheckWaitsAsksNoSecondCheck) {
  const auto run = runRoad("attempt 1002 push --token twice\ntap Allow\ntap Allow\n");
  EXPECT_EQ(run.status, deviceshell::DeviceShell::kStepFailed) << run.errors << run.output;
  EXPECT_NE(run.errors.find("\"Allow\" is covered by another view"), std::string::npos) << run.errors;
  const auto asked = lastStep(run.output, "tap Allow");
  EXPECT_NE(asked.find("OwnerCheck \"Authenticate\""), std::string::npos) << asked;
}

class ScreensAtADrawerSwitch : public TwoAccountsSignedIn, public ::testing::WithParamInterface<ScreenAtASwitch> {};

// No screen opened for Ravi stays to show him or to act for him as Asha: the switch takes each tab
// back to its first screen, now hers, and says so where what he typed is lost.
TEST_P(ScreensAtADrawerSwitch, TheFormerAccountsScreensClose) {
  const auto& row = GetParam();
  const std::string discarded = "Your unsaved changes were discarded when you switched accounts.";
  const auto ashasNumbers = server().recoveryNumbers().verified("1001");
  const auto run = runRoad(std::string("tab Authenticator\ntap Settings\ntab Settings\n") + row.opening +
                           "tab Home\ntap viewMultiAccount\nwait\ntap buttonTick in \"Asha Rao\"\ntap OK\nwait\n" +
                           (row.holdsInput ? "tap OK\n" : "") + "tab Settings\ntab Authenticator\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto switched = between(run.output, "tap buttonTick", "tab Settings");
  EXPECT_EQ(switched.find(discarded) != std::string::npos, row.holdsInput) << switched;
  const auto settings = lastStep(run.output, "tab Settings");
  EXPECT_EQ(settings.find(row.screen), std::string::npos) << settings;
  for (const auto* ashas : {"PVSettingsViewController", "Label \"Asha Rao\"", "Label \"asha@kelo.test\""})
    EXPECT_NE(settings.find(ashas), std::string::npos) << ashas << "\n" << settings;
  const auto codes = lastStep(run.output, "tab Authenticator");
  EXPECT_EQ(codes.find("PVTPASettingsViewController"), std::string::npos) << codes;
  EXPECT_NE(codes.find("PVAuthenticatorTableViewController"), std::string::npos) << codes;
  // Nothing Ravi began reached either account.
  EXPECT_EQ(server().recoveryNumbers().verified("1001").size(), ashasNumbers.size());
  EXPECT_TRUE(server().recoveryNumbers().verified("1002").empty());
  for (const auto* kuid : {"1001", "1002"}) {
    EXPECT_FALSE(server().accounts().passphrase(kuid)) << kuid;
    const auto profile = server().accounts().profile(kuid);
    ASSERT_TRUE(profile) << kuid;
    EXPECT_EQ(profile->displayName.find("the draft"), std::string::npos) << kuid;
  }
}

INSTANTIATE_TEST_SUITE_P(
    SettingsScreens, ScreensAtADrawerSwitch,
    ::testing::Values(
        ScreenAtASwitch{"EditProfile", "tap \"Edit profile\"\nwait\ntype fieldNickName \" the draft\"\n",
                        "PVEditProfileViewController", true},
        ScreenAtASwitch{"EditProfileUntouched", "tap \"Edit profile\"\nwait\n", "PVEditProfileViewController",
                        false},
        ScreenAtASwitch{"SetPassphrase",
                        "row Recovery\nwait\ntap \"Set passphrase\"\ntype fieldPassphrase \"blue harbour\"\n",
                        "PVPassphraseViewController", true},
        ScreenAtASwitch{"AddNumber", "row Recovery\nwait\ntap \"Add number\"\ntype phoneField \"2015550123\"\n",
                        "PVBackupPhoneViewController", true},
        // The number was taken; nothing of its code is typed yet.
        ScreenAtASwitch{"TheNumbersTextedCode",
                        "row Recovery\nwait\ntap \"Add number\"\ntype phoneField \"2015550123\"\n"
                        "tap \"Send code\"\nwait\n",
                        "PVBackupOTPViewController", false},
        // Its last digit, which puts the keyboard away.
        ScreenAtASwitch{"TheNumbersTextedCodeTyped",
                        "row Recovery\nwait\ntap \"Add number\"\ntype phoneField \"2015550123\"\n"
                        "tap \"Send code\"\nwait\ntype field7 4\n",
                        "PVBackupOTPViewController", true},
        ScreenAtASwitch{"Recovery", "row Recovery\nwait\n", "PVSettingsRecoveryController", false},
        ScreenAtASwitch{"BackupCodes", "row Recovery\nwait\ntap \"Get codes\"\nowner-check allow\nwait\ntap OK\n",
                        "PVBackupCodeViewController", false},
        ScreenAtASwitch{"Security", "row Security\nwait\n", "PVSecurityPolicyViewController", false},
        ScreenAtASwitch{"Privacy", "row Privacy\nwait\n", "PVPrivacyViewController", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace accountstest
