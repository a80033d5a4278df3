#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "localkelo/KeptServerState.h"
#include "localkelo/ReplyHolds.h"
#include "localkelo/accounts/AccountsReplies.h"
#include "localkelo/accounts/AccountsService.h"
#include "localkelo/accounts/GeoDetailsEndpoint.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/JSONText.h"
#include "platform/net/Reachability.h"
#include "tests/app/shell/DemoScriptFixture.h"

namespace shelltest {
namespace {

constexpr const char* kNotConnected = "The Internet connection appears to be offline.";

// Asha Rao signed in on a fresh phone, her usage shared.
constexpr const char* kSignedIn = "tap \"Sign in\"\nwait\ntap \"Share with my identity\"\nwait\n";

// Asha signed in on a phone where her set-up was left unfinished, her account's primary phone
// elsewhere: the sign-in ends on the proposal of this phone's role.
constexpr const char* kUnfinishedSetUpSignedIn =
    "phone-elsewhere 1001\naccounts-server unfinished-setup 1001\ntap \"Sign in\"\nwait\n";

// Roads of the device shell through the app, against the accounts server as the shell prepares it,
// with what the device's console says kept.
class ShellRoadFixture : public DemoScriptTest {
 protected:
  // Signed in as above, with home's tour tapped away.
  static constexpr const char* kOnHome = kAshaOnHomeCommands;

  ShellRoadFixture() {
    deviceshell::ShellServers::prepareForSignIn(server());
    bindAnalyticsSDK();
    platform::Console::setSink([this](std::string_view line) {
      const bool online =
          platform::net::Reachability::reachabilityForInternetConnection()->currentReachabilityStatus() !=
          platform::net::Reachability::Status::notReachable;
      const std::lock_guard lock(consoleMutex_);
      console_.emplace_back(line);
      if (online && line.find(kNotConnected) != std::string_view::npos)
        notConnectedOnline_.emplace_back(line);
    });
  }
  ~ShellRoadFixture() override { platform::Console::setSink({}); }

  // The console's lines that mention `text`.
  std::vector<std::string> consoleLinesWith(const std::string& text) {
    const std::lock_guard lock(consoleMutex_);
    std::vector<std::string> found;
    for (const auto& line : console_) {
      if (line.find(text) != std::string::npos) found.push_back(line);
    }
    return found;
  }

  // What the console said of a request that was not connected while the phone was online.
  std::vector<std::string> notConnectedWhileOnline() {
    const std::lock_guard lock(consoleMutex_);
    return notConnectedOnline_;
  }

  // The nonces of the phone's signed requests to the accounts server, by path: milliseconds of the
  // phone's clock.
  std::vector<std::pair<std::string, long long>> signedRequests() {
    std::vector<std::pair<std::string, long long>> signedOnes;
    for (const auto& request : kelo.accounts().requests()) {
      if (const auto nonce = request.queryItem("nonce"))
        signedOnes.emplace_back(request.path, std::stoll(*nonce));
    }
    return signedOnes;
  }

 private:
  std::mutex consoleMutex_;
  std::vector<std::string> console_;
  std::vector<std::string> notConnectedOnline_;
};

// Roads from a fresh phone, each signing in itself.
using ShellRoadFirstSignInTest = ShellRoadFixture;

// Roads from Asha on home, her usage shared and home's tour passed: the phone made once for the
// suite, each road on a copy of it.
class ShellRoadTest : public ShellRoadFixture {
 protected:
  static void SetUpTestSuite() { preparePhone<ShellRoadFixture>(kOnHome); }
  static void TearDownTestSuite() { forgetPreparedPhone(); }
};

TEST_F(ShellRoadFirstSignInTest, ARelaunchSignsItsRequestsWithNoncesOfItsOwn) {
  const auto run = runRoad(std::string(kSignedIn) + "relaunch\nwait\n");

  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto refusals = consoleLinesWith("Nonce already used");
  EXPECT_TRUE(refusals.empty()) << refusals.front();
  const auto relaunched = between(run.output, "relaunch");
  EXPECT_EQ(relaunched.find("Nonce already used"), std::string::npos) << relaunched;
  EXPECT_NE(relaunched.find("asha@kelo.test"), std::string::npos) << relaunched;
  // The clock stood still but for the relaunch: what was signed after it is a second on.
  const auto requests = signedRequests();
  ASSERT_FALSE(requests.empty());
  std::set<long long> nonces;
  long long first = requests.front().second;
  for (const auto& [path, nonce] : requests) {
    EXPECT_TRUE(nonces.insert(nonce).second) << path << " signed again with " << nonce;
    first = std::min(first, nonce);
  }
  // A start syncs the account twice, once for the tab shell and once for home, as the first run's
  // sign-in did after its own.
  int syncsAfterRelaunch = 0;
  for (const auto& [path, nonce] : requests)
    syncsAfterRelaunch += path.ends_with("/launchsync") && nonce >= first + 1000;
  EXPECT_EQ(syncsAfterRelaunch, 2);
}

// Offline, the app's requests fail as the platform's "not connected" and reach no server; online
// again, they go through.
TEST_F(ShellRoadTest, OfflineEveryRequestFailsAsNotConnectedUntilThePhoneIsOnlineAgain) {
  const auto run = runRoad("network offline\n"
                           "pull-to-refresh\n"
                           "open-url kkvmdm://open?showscreen=switchaccounts\n"
                           "tap Add\n"
                           "tap Cancel\n"
                           "network online\n"
                           "open-url kkvmdm://open?showscreen=switchaccounts\n"
                           "tap Add\n"
                           "wait\n");

  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto refreshed = between(run.output, "pull-to-refresh", "open-url");
  EXPECT_NE(refreshed.find(kNotConnected), std::string::npos) << refreshed;
  const auto page = between(run.output, "tap Add", "tap Cancel");
  EXPECT_NE(page.find(std::string("failed: ") + kNotConnected), std::string::npos) << page;
  // The sign-in page that failed never reached the server, which signs its accounts in by turn:
  // online, the next one is still Ravi Kumar, and nothing fails for want of a connection. The
  // offline refresh's toast stays over his home: the clock has not moved on since.
  const auto online = run.output.substr(run.output.rfind("> tap Add"));
  EXPECT_EQ(online.find("failed: "), std::string::npos) << online;
  EXPECT_NE(online.find("ravi@kelo.test"), std::string::npos) << online;
  const auto failures = notConnectedWhileOnline();
  EXPECT_TRUE(failures.empty()) << failures.front();
  EXPECT_EQ(platform::net::Reachability::reachabilityForInternetConnection()->currentReachabilityStatus(),
            platform::net::Reachability::Status::viaWiFi);
}

// A launch's sync held by the accounts server lets the shell go on; the next relaunch cuts it short
// at once, as the app that asked has ended, instead of waiting a minute for it, and no reply is left
// held for a later release.
TEST_F(ShellRoadTest, ARelaunchCutsTheRepliesHeldForTheAppItEnds) {
  std::optional<std::size_t> heldBeforeTheSecondRelaunch;
  alsoAfterEachStep([&](const std::string& step) {
    if (step == "wait") heldBeforeTheSecondRelaunch = kelo.accounts().replyHolds().heldCount();
  });

  const auto run =
      runRoad("accounts-server hold /launchsync\nrelaunch\nwait\nrelaunch\naccounts-server release\n");

  EXPECT_EQ(heldBeforeTheSecondRelaunch, 1u) << "the first relaunch's sync was held";
  EXPECT_EQ(run.status, deviceshell::DeviceShell::kStepFailed) << run.errors << run.output;
  EXPECT_NE(run.errors.find("accounts-server release: the accounts server holds no reply\n"),
            std::string::npos)
      << run.errors;
  EXPECT_NE(lastStep(run.output, "relaunch").find("asha@kelo.test"), std::string::npos) << run.output;
  const auto failed = consoleLinesWith("Launch sync failed");
  ASSERT_EQ(failed.size(), 1u) << "the app that ended had no answer, and only it";
  EXPECT_NE(failed.front().find("The network connection was lost."), std::string::npos) << failed.front();
}

// A phone kept by the previous version: its accounts server kept every expired access token, each
// with its scopes, past the 8 MiB its state was once read within, and a password policy as a text
// that is no JSON; its analytics server's state is no JSON at all. The accounts server reads its
// state, syncs the phone and writes the state back without what it cannot use; the analytics
// server's is set aside, which the shell says where a person reads it, not only on the console.
TEST_F(ShellRoadTest, APreviousVersionsStateOfExpiredTokensIsReadAndKeptWithoutThem) {
  namespace fs = std::filesystem;
  const auto folder = device.path() / deviceshell::ShellServers::kStateFolder;
  const auto accountsFile = folder / localkelo::KeptServerState::kAccountsFile;
  const auto analyticsFile = folder / localkelo::KeptServerState::kAnalyticsFile;
  auto state = nlohmann::json::parse(
      platform::AtomicFile::read(accountsFile, platform::AtomicFile::kDocumentBytes).value_or("{}"));
  auto& asha = state.at("accounts").at(0);
  ASSERT_EQ(asha.at("kuid"), "1001");
  ASSERT_FALSE(asha.at("accessTokens").empty());
  ASSERT_TRUE(asha.contains("security"));
  asha["security"]["passwordPolicy"] = "min_length=8";
  // Her live token's scopes, on tokens of 1970: written as text, a megabyte of JSON costs seconds.
  auto expired = asha.at("accessTokens").at(0);
  expired["expiresAt"] = 1'000;
  expired["token"] = "expired-";
  const auto token = platform::JSONText::of(expired, 2);
  const auto split = token.find("expired-") + std::string("expired-").size();
  std::string tokens;
  for (int each = 0; tokens.size() < 9 * 1024 * 1024; ++each)
    tokens += token.substr(0, split) + std::to_string(each) + token.substr(split) + ",";
  auto text = platform::JSONText::of(state, 2);
  const auto list = text.find("\"accessTokens\": [");
  ASSERT_NE(list, std::string::npos);
  text.insert(text.find('[', list) + 1, tokens);
  ASSERT_TRUE(platform::AtomicFile::write(accountsFile, text));
  ASSERT_GT(fs::file_size(accountsFile), platform::AtomicFile::kDocumentBytes);
  ASSERT_TRUE(platform::AtomicFile::write(analyticsFile, "no state of the analytics server"));

  const auto run = runOnKeptPhone(device.path(), "wait\n");

  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  EXPECT_NE(run.errors.find("warning: Kelo analytics server: the saved state " + analyticsFile.string() +
                            " cannot be read ("),
            std::string::npos)
      << run.errors;
  EXPECT_EQ(run.errors.find("warning: Kelo accounts server"), std::string::npos) << run.errors;
  EXPECT_EQ(consoleLinesWith("Launch sync failed"), std::vector<std::string>{});
  EXPECT_EQ(run.output.find("not found"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("couldn't be read"), std::string::npos) << run.output;
  const auto home = lastStep(run.output, "wait");
  EXPECT_NE(home.find("PVAuthHomeViewController"), std::string::npos) << home;
  EXPECT_NE(home.find("asha@kelo.test"), std::string::npos) << home;
  EXPECT_TRUE(fs::exists(analyticsFile.string() + ".unreadable"));
  const auto keptText = platform::AtomicFile::read(accountsFile, platform::AtomicFile::kDocumentBytes);
  ASSERT_TRUE(keptText) << "written back within what was read before";
  const auto kept = nlohmann::json::parse(*keptText);
  const auto& keptAsha = kept.at("accounts").at(0);
  EXPECT_LT(keptAsha.at("accessTokens").size(), 5u) << "the live ones alone";
  for (const auto& token : keptAsha.at("accessTokens")) EXPECT_GT(token.at("expiresAt"), 1'000) << token;
  EXPECT_FALSE(keptAsha.at("security").contains("passwordPolicy")) << "one the launch sync cannot send";
}

// The option sheet of the codes' Add closes when a tap lands beside its card.
TEST_F(ShellRoadTest, ATapBesideAnOptionSheetsCardClosesIt) {
  const auto run = runRoad("tap Authenticator\ntap Add\ntap-outside\n");

  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto sheet = between(run.output, "tap Add", "tap-outside");
  EXPECT_NE(sheet.find("PVBottomSheetController"), std::string::npos) << sheet;
  const auto closed = between(run.output, "tap-outside");
  EXPECT_EQ(closed.find("PVBottomSheetController"), std::string::npos) << closed;
  EXPECT_NE(closed.find("PVAuthenticatorTableViewController"), std::string::npos) << closed;
}

// On the codes tab, a bar button and a tab are both titled "Settings": `tap` takes the bar button,
// `tab` the tab.
TEST_F(ShellRoadTest, ATabIsNamedApartFromABarButtonOfItsTitle) {
  const auto run = runRoad("tap Authenticator\ntab Settings\n");

  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto codes = between(run.output, "tap Authenticator", "tab Settings");
  EXPECT_NE(codes.find("Tab \"Authenticator\" (selected)"), std::string::npos) << codes;
  const auto settings = between(run.output, "tab Settings");
  EXPECT_NE(settings.find("Tab \"Settings\" (selected)"), std::string::npos) << settings;
}

// The settings tab's tour turns its feature cards by a swipe, as a person does, to the passphrase
// card, whose action opens the recovery settings that hold the passphrase.
TEST_F(ShellRoadTest, TheToursCardsTurnByASwipeToThePassphraseCardAndItsAction) {
  const auto run =
      runRoad("tab Settings\ntap \"Take the tour\"\nswipe left\nswipe left\ntap \"Enable now\"\n");

  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto card =
      between(run.output.substr(run.output.rfind("> swipe left")), "swipe left", "tap \"Enable now\"");
  EXPECT_NE(card.find("Label \"Set a passphrase\""), std::string::npos) << card;
  EXPECT_NE(card.find("PageControl 3 of 4"), std::string::npos) << card;
  EXPECT_NE(card.find("Button \"Enable now\""), std::string::npos) << card;
  const auto taken = between(run.output, "tap \"Enable now\"");
  EXPECT_EQ(taken.find("PVDIYContainerViewController"), std::string::npos) << taken;
  EXPECT_NE(taken.find("PVSettingsRecoveryController"), std::string::npos) << taken;
  EXPECT_NE(taken.find("Button \"Set passphrase\""), std::string::npos) << taken;
}

// The code list pushed from home leads back there under its own title; as its tab's root it keeps
// the sync settings in the bar instead.
TEST_F(ShellRoadTest, TheCodesPushedFromHomeLeadBackToIt) {
  const auto run = runRoad("tap \"Codes of your other services\"\nback\ntap Authenticator\n");

  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto codes = between(run.output, "tap \"Codes of your other services\"", "back");
  EXPECT_NE(codes.find("NavigationBar \"Authenticator\""), std::string::npos) << codes;
  EXPECT_NE(codes.find("BackButton"), std::string::npos) << codes;
  EXPECT_EQ(codes.find("BarButton \"Settings\""), std::string::npos) << codes;
  const auto home = between(run.output, "back", "tap Authenticator");
  EXPECT_NE(home.find("PVAuthHomeViewController"), std::string::npos) << home;
  EXPECT_EQ(home.find("PVAuthenticatorTableViewController"), std::string::npos) << home;
  const auto tab = between(run.output, "tap Authenticator");
  EXPECT_NE(tab.find("BarButton \"Settings\""), std::string::npos) << tab;
  EXPECT_EQ(tab.find("BackButton"), std::string::npos) << tab;
}

// Pushed into the settings tab, the account chooser lays its card above the tab bar, where its
// way to another account can be tapped and signs one in; its bar names the button that opened it.
TEST_F(ShellRoadTest, TheChooserPushedFromSettingsSignsInWithAnotherAccount) {
  const auto run = runRoad("tab Settings\ntap \"Add account\"\ntap \"Sign in with another account\"\nwait\n");

  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto chooser = between(run.output, "tap \"Add account\"", "tap \"Sign in with another account\"");
  EXPECT_NE(chooser.find("NavigationBar \"Add account\""), std::string::npos) << chooser;
  const auto signIn = between(run.output, "tap \"Sign in with another account\"");
  // The browser sign-in of the shell's second person ends at once: home shows the account.
  EXPECT_NE(signIn.find("Label \"Ravi Kumar\""), std::string::npos) << signIn;
}

// A sign-in push on the account's first home, before its tour is tapped away: the card comes above
// the tour, which goes, and takes Allow at once.
TEST_F(ShellRoadFirstSignInTest, APushOnTheFirstHomeComesAboveItsTour) {
  const auto run = runRoad(std::string(kSignedIn) + "attempt 1001 push --token over-tour\ntap Allow\nwait\n");

  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  EXPECT_NE(between(run.output, "tap \"Share with my identity\"", "attempt").find("Overlay"), std::string::npos)
      << run.output;
  const auto card = between(run.output, "attempt", "tap Allow");
  EXPECT_NE(card.find("PVPushVerifyViewController"), std::string::npos) << card;
  EXPECT_EQ(card.find("Overlay"), std::string::npos) << card;
  const auto answered = server().attempts().find("over-tour");
  ASSERT_TRUE(answered);
  EXPECT_EQ(answered->status, 1);
}

// With a second account the settings' Manage opens the chooser, whose card has a Manage of its own:
// the bar names the accounts instead, so one Manage shows and a tap on it reaches the card's.
TEST_F(ShellRoadTest, TheChooserPushedByManageKeepsOneManage) {
  const auto run = runRoad("open-url kkvmdm://open?showscreen=switchaccounts\ntap Add\nwait\n"
                           "tap \"Share with my identity\"\nwait\ntap coachMarkHint\ntap coachMarkHint\n"
                           "tab Settings\ntap Manage\ntap Manage\n");

  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto chooser = between(run.output, "tap Manage", "tap Manage");
  EXPECT_NE(chooser.find("NavigationBar \"Your accounts\""), std::string::npos) << chooser;
  EXPECT_EQ(chooser.find("NavigationBar \"Manage\""), std::string::npos) << chooser;
  EXPECT_NE(chooser.find("Button \"Manage\""), std::string::npos) << chooser;
  const auto managing = run.output.substr(run.output.rfind("> tap Manage"));
  EXPECT_NE(managing.find("NavigationBar \"Your accounts\""), std::string::npos) << managing;
  EXPECT_NE(managing.find("Button \"Back\""), std::string::npos) << managing;
}

// Each screen the settings open carries in its bar the title of the row or button that opened it.
TEST_F(ShellRoadTest, TheScreensOfSettingsAreTitledAsTheirEntries) {
  const auto run = runRoad("tab Settings\ntap Security\nback\ntap Recovery\nback\ntap \"Change password\"\n");

  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  EXPECT_NE(between(run.output, "tap Security", "back").find("NavigationBar \"Security\""), std::string::npos)
      << run.output;
  EXPECT_NE(between(run.output, "tap Recovery", "back").find("NavigationBar \"Recovery\""), std::string::npos)
      << run.output;
  EXPECT_NE(between(run.output, "tap \"Change password\"").find("NavigationBar \"Change password\""),
            std::string::npos)
      << run.output;
}

// Asha with twelve recovery numbers: Settings > Recovery lists them in a list that scrolls within
// the screen, so the last number and its Delete take the finger, and it is deleted.
TEST_F(ShellRoadTest, EveryRecoveryNumberAndItsDeleteAreInReach) {
  std::string numbers;
  for (int number = 0; number < 10; ++number) {
    numbers += "accounts-server add-recovery-number 1001 +1 201-555-010" + std::to_string(number) + "\n";
  }
  const auto before = server().recoveryNumbers().numbersOf("1001").size();
  const auto run = runRoad(numbers +
                           "tab Settings\ntap Recovery\nwait\nscroll-to-end\n"
                           "tap Delete in \"+1 201-555-0109\"\ntap DELETE\nwait\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto deleted = lastStep(run.output, "wait");
  EXPECT_NE(deleted.find("The number has been deleted"), std::string::npos) << deleted;
  EXPECT_EQ(deleted.find("+1 201-555-0109"), std::string::npos) << deleted;
  EXPECT_NE(deleted.find("Label \"+1 201-555-0108\""), std::string::npos) << deleted;
  EXPECT_EQ(server().recoveryNumbers().numbersOf("1001").size(), before + 9);
}

// The control adds only a number some phone could have: one of more digits than any phone number
// is refused in words, and the account keeps the numbers it had.
TEST_F(ShellRoadTest, ARecoveryNumberNoPhoneHasIsRefusedAtTheControl) {
  const auto before = server().recoveryNumbers().numbersOf("1001").size();
  const struct Case {
    const char* name;
    std::string number;
    bool added;
  } cases[] = {
      {"fifteen digits", "+91 98450 00003 123", true},
      {"sixteen digits", "+91 98450 00003 1234", false},
      {"a hundred thousand digits", std::string(100'000, '9'), false},
  };
  std::size_t added = 0;
  for (const auto& each : cases) {
    const auto run = runRoad("accounts-server add-recovery-number 1001 " + each.number + "\n");
    EXPECT_EQ(run.status, each.added ? deviceshell::DeviceShell::kSucceeded : deviceshell::DeviceShell::kStepFailed)
        << each.name << ": " << run.errors;
    if (!each.added) {
      EXPECT_NE(run.errors.find("at most 15 digits, as a phone number has"), std::string::npos)
          << each.name << ": " << run.errors.substr(0, 500);
    }
    added += each.added ? 1 : 0;
    EXPECT_EQ(server().recoveryNumbers().numbersOf("1001").size(), before + added) << each.name;
  }
}

// Ravi's phone elsewhere is his primary, and his company allows no text messages and sets password
// rules the app cannot all read. Home's "Set up account recovery" offers the passphrase alone, as
// Settings > Recovery offers no number; Change password states the rule it can read, whole.
TEST_F(ShellRoadTest, ASecondaryPhonesRecoveryAndPasswordRulesKeepTheAccountsPolicies) {
  const auto run = runRoad(
      "phone-elsewhere 1002\naccounts-server mfa-policy 1002 {\"enable\": true, \"allowed_modes\": "
      "\"11,12\"}\n"
      "accounts-server password-policy 1002 {\"min_length\": \"eight\", \"min_special_chars\": -3, "
      "\"min_numeric_chars\": 2}\n"
      "open-url kkvmdm://open?showscreen=switchaccounts\ntap Add\nwait\ntap \"Share with my "
      "identity\"\nwait\n"
      "tap coachMarkHint\ntap coachMarkHint\ntap \"Set up account recovery\"\ntap close\n"
      "tab Settings\ntap \"Change password\"\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto overview = between(run.output, "tap \"Set up account recovery\"", "tap close");
  EXPECT_NE(overview.find("Label \"KEYVANT RECOVERY\""), std::string::npos) << overview;
  for (const auto* number : {"ACCOUNT RECOVERY", "Backup mobile number"}) {
    EXPECT_EQ(overview.find(number), std::string::npos) << number << "\n" << overview;
  }
  const auto password = lastStep(run.output, "tap \"Change password\"");
  EXPECT_NE(password.find("Label \"Include at least 2 number(s)\""), std::string::npos) << password;
  EXPECT_EQ(password.find("symbol"), std::string::npos) << password;
}

// Edit profile while the accounts server fails the list of countries once: Country says the list
// could not be loaded rather than opening an empty picker, and "Try again" brings it into the picker.
TEST_F(ShellRoadTest, ACountryListThatFailedIsSaidAndAskedForAgain) {
  auto failures = std::make_shared<std::atomic<int>>(1);
  kelo.accounts().handle("GET", localkelo::GeoDetailsEndpoint::kPath,
                         [failures](const localkelo::RecordedRequest& request) {
                           if (request.queryItem("get") == "countries" && failures->fetch_sub(1) > 0) {
                             return localkelo::AccountsReplies::json(500, {{"status_code", 500}});
                           }
                           return localkelo::GeoDetailsEndpoint::reply(request);
                         });
  const auto run = runRoad(
      "tab Settings\ntap \"Edit profile\"\nwait\ntap fieldCountry\ntap \"Try again\"\nwait\n"
      "pick Germany\ntap Done\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto failed = between(run.output, "tap fieldCountry", "tap \"Try again\"");
  EXPECT_NE(failed.find("Label \"The list of countries could not be loaded.\""), std::string::npos) << failed;
  EXPECT_EQ(failed.find("Picker"), std::string::npos) << failed;
  const auto again = between(run.output, "tap \"Try again\"", "pick Germany");
  EXPECT_NE(again.find("PickerRow 0 \"Germany\""), std::string::npos) << again;
  EXPECT_EQ(again.find("could not be loaded"), std::string::npos) << again;
  EXPECT_NE(lastStep(run.output, "tap Done").find("TextField [fieldCountry] \"Germany\""), std::string::npos)
      << lastStep(run.output, "tap Done");
}

// Asha's set-up left unfinished on this phone while her account has a primary phone elsewhere:
// her sign-in ends on the proposal of this phone's role, and a tap on "Make primary" sends the
// choice, after which the refreshed account goes on.
TEST_F(ShellRoadFirstSignInTest, AnUnfinishedSetUpIsProposedARoleThatATapTakes) {
  const auto run = runRoad(std::string(kUnfinishedSetUpSignedIn) + "tap \"Make primary\"\nwait\n");

  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto proposal = between(run.output, "wait", "tap \"Make primary\"");
  const auto proposed = proposal.rfind("PVSecondaryConfigurationController");
  ASSERT_NE(proposed, std::string::npos) << run.output;
  EXPECT_NE(proposal.find("Phone elsewhere", proposed), std::string::npos) << proposal;
  EXPECT_NE(proposal.find("Button \"Make secondary\"", proposed), std::string::npos) << proposal;
  const auto taken = between(run.output, "tap \"Make primary\"");
  EXPECT_EQ(taken.find("PVSecondaryConfigurationController"), std::string::npos) << taken;
  EXPECT_TRUE(server().deviceState().security("1001").setupCompleted);
}

// The proposal skipped, home shows the recovery card: the arrow beside "Make this a secondary
// device" shows its picture, not an empty spot, and a tap on it by that picture makes the choice.
TEST_F(ShellRoadFirstSignInTest, TheRecoveryCardsArrowShowsItsPictureAndMakesThisPhoneSecondary) {
  const auto run = runRoad(std::string(kUnfinishedSetUpSignedIn) +
                           "tap Skip\nwait\ntap \"Share with my identity\"\nwait\ntap coachMarkHint\n"
                           "tap arrow_right\nwait\n");

  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto card = between(run.output, "tap Skip", "tap arrow_right");
  const auto shown = card.rfind("Button \"Make this a secondary device\"");
  ASSERT_NE(shown, std::string::npos) << run.output;
  EXPECT_NE(card.find("Button [arrow_right]", shown), std::string::npos) << card;
  EXPECT_EQ(card.find("Button []"), std::string::npos) << card;
  const auto taken = between(run.output, "tap arrow_right");
  EXPECT_NE(taken.find("Label \"Success\""), std::string::npos) << taken;
  EXPECT_EQ(taken.find("Finish setting up this phone"), std::string::npos) << taken;
  EXPECT_TRUE(server().deviceState().security("1001").setupCompleted);
}

// Asha's company sets her password and MFA policies at the accounts server: her sign-in brings
// them, and each screen that reads them takes its branch: the password's rules, the Security screen
// and the sign-out card without a way to turn MFA off, and a recovery without text messages. The
// session, device and number the server adds show where she looks for them.
TEST_F(ShellRoadFirstSignInTest, WhatTheAccountsServerIsToldOfAnAccountReachesTheScreensThatReadIt) {
  const auto run = runRoad(
      "accounts-server password-policy 1001 {\"min_length\": 8, \"min_special_chars\": 1, "
      "\"min_numeric_chars\": 2, "
      "\"mixed_case_enforced\": true, \"history\": 3}\n"
      "accounts-server mfa-policy 1001 {\"enable\": true, \"allowed_modes\": \"11,12\"}\n"
      "accounts-server add-recovery-number 1001 +91 98450 00003\n" +
      std::string(kOnHome) +
      "accounts-server add-session 1001 \"Studio Mac\"\n"
      "accounts-server add-device 1001 \"Asha's Watch\"\n"
      "tab Settings\ntap Security\nback\ntap Recovery\nwait\nback\ntap \"Change password\"\ntap close_icon\n"
      "row \"Sign out\"\ntap Cancel\ntab Home\ntap \"Active sessions\"\nwait\ntap coachMarkHint\ntap "
      "buttonList\n"
      "wait\nswipe down\nback\n"
      "tap Devices\nwait\n");

  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto security = between(run.output, "tap Security", "back");
  EXPECT_EQ(security.find("switchDisableMFA"), std::string::npos) << security;
  const auto recovery = between(run.output, "tap Recovery", "tap \"Change password\"");
  EXPECT_NE(recovery.find("Button \"Add number\" (disabled)"), std::string::npos) << recovery;
  EXPECT_NE(recovery.find("+91 98450 00003"), std::string::npos) << recovery;
  const auto password = between(run.output, "tap \"Change password\"", "tap close_icon");
  EXPECT_NE(password.find("Include at least 8 characters with 1 symbol(s), 2 number(s), both upper and lower "
                          "case letters and should not be same as previous 3 passwords"),
            std::string::npos)
      << password;
  const auto card = between(run.output, "row \"Sign out\"", "tap Cancel");
  EXPECT_NE(card.find("Your organisation requires MFA for this account."), std::string::npos) << card;
  EXPECT_EQ(card.find("switchDisableMFA"), std::string::npos) << card;
  const auto sessions = between(run.output, "tap buttonList", "swipe down");
  EXPECT_NE(sessions.find("Studio Mac"), std::string::npos) << sessions;
  const auto devices = between(run.output, "tap Devices");
  EXPECT_NE(devices.find("Asha's Watch"), std::string::npos) << devices;
}

// Seven accounts signed in, four of them the server's samples: the chooser's card stops short of
// the screen's top and its list scrolls, so that its header's buttons and every row take a finger.
// Over the chooser, the feedback form's Close is the one in reach.
TEST_F(ShellRoadFirstSignInTest, TheChooserOfSevenAccountsKeepsEveryControlAndRowInReach) {
  const std::string toChooser = "open-url kkvmdm://open?showscreen=switchaccounts\n";
  const std::string shared = "tap \"Share with my identity\"\nwait\n";
  // Ravi, then Mira, who puts off her MFA set-up, then the samples, each asked about its usage.
  std::string road = "accounts-server sample-accounts 4\n" + std::string(kSignedIn) + toChooser +
                     "tap Add\nwait\n" + shared + toChooser + "tap Add\nwait\ntap Skip\nwait\n" + shared;
  for (int sample = 0; sample < 4; ++sample) road += toChooser + "tap Add\nwait\n" + shared;
  road += toChooser + "row 0\ntap Cancel\ntap Manage\ntap backButton\ntap Close\n" + toChooser + "row 6\n" +
          // The feedback form over the chooser: its own Close is in reach, not the chooser's under it.
          toChooser + "shake\nalert Feedback\ntap Close\n";
  const auto run = runRoad(road);

  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  EXPECT_EQ(consoleLinesWith("sample accounts"),
            std::vector<std::string>{"sample accounts 1004 1005 1006 1007"});
  const auto chooser = lastStep(run.output, "row 0");
  EXPECT_NE(chooser.find("Do you want to set Asha Rao as your primary account?"), std::string::npos)
      << chooser;
  const auto managing = between(run.output, "tap Manage", "tap backButton");
  EXPECT_NE(managing.find("Button \"Back\""), std::string::npos) << managing;
  // Sample 1007, the current account, below the rows the card first shows.
  for (const auto* left : {"tap Close", "row 6"}) {
    const auto app = between(run.output, left, "open-url");
    EXPECT_EQ(app.find("PVAccountChooserViewController"), std::string::npos) << left << app;
    EXPECT_NE(app.find("PVAuthHomeViewController"), std::string::npos) << left << app;
  }
  const auto formClosed = lastStep(run.output, "tap Close");
  EXPECT_EQ(formClosed.find("NewBugViewController"), std::string::npos) << formClosed;
  EXPECT_NE(formClosed.find("PVAccountChooserViewController"), std::string::npos) << formClosed;
}

// With all three sample apps installed, the Apps tab's drawer holds them all; `move` lifts one of
// its icons and lets it go over the first, as a finger drags it there.
TEST_F(ShellRoadTest, AnIconOfTheAppsDrawerMovesWhereItIsDropped) {
  const auto run = runRoad("install-app kelonotes\ninstall-app kelodesk\ntap Apps\nwait\nmove Desk 0.0\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  // The drawer's icons by their names, in the order the grid shows them.
  const auto drawerOrder = [](const std::string& screen) {
    const auto drawer = screen.substr(std::min(screen.find("PVAppSearchViewController"), screen.size()));
    std::vector<std::pair<std::size_t, std::string>> found;
    for (const std::string name : {"Mail", "Notes", "Desk"}) {
      const auto at = drawer.find("Label \"" + name + "\"");
      if (at != std::string::npos) found.emplace_back(at, name);
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    for (const auto& [at, name] : found) names.push_back(name);
    return names;
  };
  EXPECT_EQ(drawerOrder(between(run.output, "wait", "move")),
            (std::vector<std::string>{"Mail", "Notes", "Desk"}))
      << run.output;
  EXPECT_EQ(drawerOrder(lastStep(run.output, "move")), (std::vector<std::string>{"Desk", "Mail", "Notes"}))
      << lastStep(run.output, "move");
}

}  // namespace
}  // namespace shelltest
