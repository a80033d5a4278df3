#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <regex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/Authenticator/AuthenticatorDataHandler.h"
#include "app/Authenticator/AuthenticatorSyncMarker.h"
#include "app/Authenticator/PendingPassphraseChanges.h"
#include "app/Authenticator/SecretCipher.h"
#include "app/Authenticator/SecretSync.h"
#include "app/MultiUserUtil/PVAuthenticatorSecret.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/otp/OTPGenerator.h"
#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "localkelo/accounts/AccountsReplies.h"
#include "localkelo/accounts/AccountsService.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/app/shell/DemoScriptFixture.h"

namespace authenticatortest {
namespace {

// The code road on a fresh phone, against the local servers as the device shell prepares them.
class CodesDemoTest : public shelltest::DemoScriptTest {
 protected:
  CodesDemoTest() {
    deviceshell::ShellServers::prepareForSignIn(server());
    deviceshell::ShellServers::prepareAnalytics(kelo.analyticsService());
    bindAnalyticsSDK();
  }

  // The codes and ring texts a step printed, row by row.
  static std::vector<std::string> matches(const std::string& step, const std::regex& pattern) {
    std::vector<std::string> found;
    for (std::sregex_iterator it(step.begin(), step.end(), pattern), end; it != end; ++it) found.push_back((*it)[1]);
    return found;
  }
  static std::vector<std::string> codes(const std::string& step) {
    return matches(step, std::regex(R"re(Label "(\d{3} \d{3})")re"));
  }
  // Whether the codes, sorted, are what the secrets give in one 30-second window of the shell's
  // first two hours; the shell's clock starts where the test's stands.
  bool shownAtSomeTime(const std::vector<std::string>& shown, const std::vector<std::string>& secrets) const {
    const std::int64_t start = clock->nowMilliseconds() / 1000;
    for (std::int64_t time = start; time < start + 7200; time += 30) {
      std::vector<std::string> expected;
      for (const auto& secret : secrets) {
        const auto code = keyvant::OTPGenerator::totp(secret, {}, time).value_or("");
        expected.push_back(code.substr(0, 3) + " " + code.substr(3));
      }
      std::ranges::sort(expected);
      if (expected == shown) return true;
    }
    return false;
  }
  static std::vector<std::string> rings(const std::string& step) {
    return matches(step, std::regex(R"re(Ring "(\d+) of 30 s left")re"));
  }
  // The methods of the phone's requests of its backup, in order.
  std::vector<std::string> backupRequests() {
    std::vector<std::string> methods;
    for (const auto& request : kelo.accounts().requests()) {
      if (request.path == "/api/v1/account/self/user/self/tpsecret") methods.push_back(request.method);
    }
    return methods;
  }
  // Every element of Asha's backup opens under `passphrase`, and none under `former`.
  void expectBackupUnderOnly(const char* passphrase, const char* former) {
    const auto records = server().tpSecrets().list("1001");
    ASSERT_TRUE(records);
    ASSERT_FALSE(records->empty());
    for (const auto& record : *records) {
      EXPECT_TRUE(keyvant::SecretCipher::aesDecrypt(record.appSecret, passphrase, "qetuvbnmx", 1));
      EXPECT_FALSE(keyvant::SecretCipher::aesDecrypt(record.appSecret, former, "qetuvbnmx", 1));
    }
  }
};

TEST_F(CodesDemoTest, AddsTwoCodesWatchesThemChangeAndSyncsThemEncrypted) {
  const auto run = runScript("demo-codes.keyvant");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  EXPECT_NE(between(run.output, "tap Authenticator", "tap Add").find("No accounts yet"), std::string::npos)
      << run.output;
  const auto scanned = between(run.output, "scan ", "wait");
  EXPECT_NE(scanned.find("New secret added"), std::string::npos) << scanned;
  EXPECT_EQ(codes(scanned).size(), 1u) << scanned;
  EXPECT_NE(scanned.find("Tap a code to copy it"), std::string::npos) << scanned;
  const auto marksGone = between(run.output.substr(run.output.rfind("> tap coachMarkHint")), "tap coachMarkHint",
                                 "tap Add");
  EXPECT_EQ(marksGone.find("Press and hold"), std::string::npos) << marksGone;

  const auto typed = between(run.output, "tap Done", "wait");
  EXPECT_NE(typed.find("asha@bank.test"), std::string::npos) << typed;
  EXPECT_EQ(codes(typed).size(), 2u) << typed;

  const auto aligned = between(run.output, "clock next 30", "clock +30");
  const auto nextWindow = between(run.output, "clock +30", "clock +5");
  const auto later = between(run.output, "clock +5", "tap Sync");
  EXPECT_EQ(rings(aligned), (std::vector<std::string>{"30", "30"})) << aligned;
  EXPECT_EQ(rings(nextWindow), (std::vector<std::string>{"30", "30"})) << nextWindow;
  EXPECT_EQ(rings(later), (std::vector<std::string>{"25", "25"})) << later;
  ASSERT_EQ(codes(aligned).size(), 2u);
  ASSERT_EQ(codes(nextWindow).size(), 2u);
  EXPECT_NE(codes(aligned)[0], codes(nextWindow)[0]);
  EXPECT_NE(codes(aligned)[1], codes(nextWindow)[1]);
  EXPECT_EQ(codes(nextWindow), codes(later));

  EXPECT_NE(between(run.output, "tap Sync", "type fieldPassphrase").find("PVPassphraseViewController"),
            std::string::npos)
      << run.output;
  // One tap on Continue: the screen closes, and the list says at once that the sync it started
  // has sent the codes up, as it does when opened again.
  const auto firstPhone = run.output.substr(0, run.output.find("> reinstall"));
  const auto continued = between(firstPhone, "tap Continue", "relaunch");
  EXPECT_EQ(continued.find("PVPassphraseViewController"), std::string::npos) << firstPhone;
  EXPECT_NE(continued.find("last synced Just now"), std::string::npos) << continued;
  const auto synced = firstPhone.substr(firstPhone.rfind("> tap Authenticator"));
  EXPECT_NE(synced.find("last synced Just now"), std::string::npos) << synced;

  // The new phone: a wrong passphrase is refused, the right one brings both codes back.
  const auto newPhone = run.output.substr(firstPhone.size());
  EXPECT_NE(between(newPhone, "tap Authenticator", "tap Sync").find("No accounts yet"), std::string::npos)
      << newPhone;
  EXPECT_NE(between(newPhone, "type fieldPassphrase \"wrong words\"", "tap Close").find("Invalid passphrase"),
            std::string::npos)
      << newPhone;
  // The list the passphrase screen closes to shows them at once.
  const auto restored = newPhone.substr(newPhone.rfind("> wait"));
  EXPECT_NE(restored.find("asha@bank.test"), std::string::npos) << restored;
  auto shown = codes(restored);
  std::ranges::sort(shown);
  ASSERT_EQ(shown.size(), 2u) << restored;
  EXPECT_TRUE(shownAtSomeTime(shown, {"JBSWY3DPEHPK3PXP", "GEZDGNBVGY3TQOJQ"})) << restored;

  // One upload from each phone, each the sync a passphrase started. The server holds both secrets
  // and one marker, each opening under the passphrase only.
  EXPECT_EQ(backupRequests(), (std::vector<std::string>{"GET", "GET", "POST", "GET", "GET", "GET", "POST"}));
  const auto records = server().tpSecrets().list("1001");
  ASSERT_TRUE(records);
  std::vector<std::string> secrets;
  for (const auto& record : *records) {
    EXPECT_FALSE(keyvant::SecretCipher::aesDecrypt(record.appSecret, "another passphrase", "qetuvbnmx", 1));
    secrets.push_back(keyvant::SecretCipher::aesDecrypt(record.appSecret, "blue harbour", "qetuvbnmx", 1).value_or(""));
  }
  std::ranges::sort(secrets);
  ASSERT_EQ(secrets.size(), 3u);
  EXPECT_EQ(secrets[0], "GEZDGNBVGY3TQOJQ");
  EXPECT_EQ(secrets[1], "JBSWY3DPEHPK3PXP");
  EXPECT_EQ(secrets[2], keyvant::AuthenticatorSyncMarker::kSecret);
}

// The form's Done and the keyboard's, which the secret field makes a Done too, each show the name a
// tap reaches it by; the form's saves by its own.
TEST_F(CodesDemoTest, TheFormsDoneBesideTheKeyboardsShowsTheNameThatSavesByIt) {
  const auto run = runRoad(
      "tap \"Sign in\"\nwait\ntap \"Share with my identity\"\nwait\ntap coachMarkHint\ntap coachMarkHint\n"
      "tap Authenticator\ntap Add\nrow 1\ntype fieldAccountName Bank\ntype fieldEmail asha@bank.test\n"
      "type fieldSecret GEZDGNBVGY3TQOJQ\ntap buttonDone\nwait\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto typed = between(run.output, "type fieldSecret", "tap buttonDone");
  EXPECT_NE(typed.find("Button [buttonDone] \"Done\"\nOverlay\n  Toolbar\n    Button \"Done\""),
            std::string::npos)
      << typed;
  const auto saved = between(run.output, "tap buttonDone");
  EXPECT_EQ(saved.find("PVAuthManualEntryViewController"), std::string::npos) << saved;
  EXPECT_NE(saved.find("Label \"asha@bank.test\""), std::string::npos) << saved;
}

// A scanned code whose secret is there but whose settings no row can follow says so; one without a
// secret says that instead. Nothing is added either way.
TEST_F(CodesDemoTest, AScannedCodeTellsUnsupportedSettingsFromAMissingSecret) {
  const std::string bank = "otpauth://totp/me@bank.test?secret=JBSWY3DPEHPK3PXP&issuer=Bank";
  const std::string unsupported = "This QR code's settings are not supported";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {bank + "&digits=10", unsupported},
      {bank + "&period=301", unsupported},
      {bank + "&algorithm=sha1", unsupported},
      {"otpauth://hotp/me@bank.test?secret=JBSWY3DPEHPK3PXP&issuer=Bank&counter=4", unsupported},
      {"otpauth://totp/me@bank.test?issuer=Bank", "This QR code holds no secret"},
  };
  std::string road = "tap \"Continue as guest\"\n";
  for (const auto& [text, says] : cases) road += "tap Add\nrow 0\nscan \"" + text + "\"\nclock +5\n";
  const auto run = runRoad(road);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  for (const auto& [text, says] : cases) {
    const auto scanned = between(run.output, "scan \"" + text + "\"", "clock +5");
    EXPECT_NE(scanned.find("Label \"" + says + "\""), std::string::npos) << scanned;
    EXPECT_NE(scanned.find("No accounts yet"), std::string::npos) << scanned;
  }
}

// One secret scanned under the same names four times, differing only in code length, period and
// algorithm, is four rows; synced and restored on a new phone under the same passphrase, each row
// comes back with its own way of making codes.
TEST_F(CodesDemoTest, ARestoreBringsBackEachRowWithItsOwnCodeRules) {
  // The page signs Asha Rao in on both phones.
  server().signIns().queue("1001");
  server().signIns().queue("1001");
  const std::string scanned = "otpauth://totp/me@bank.test?secret=JBSWY3DPEHPK3PXP&issuer=Bank";
  const std::string signIn = "tap \"Sign in\"\nwait\ntap \"Share with my identity\"\nwait\ntap coachMarkHint\n";
  const std::string sync = "tap Sync\ntype fieldPassphrase \"blue harbour\"\ntap Continue\nwait\n";
  // Home's tour has two hints on the first phone, and only its search hint left on the new one.
  std::string road = signIn + "tap coachMarkHint\ntap Authenticator\ntap Add\nrow 0\nscan \"" + scanned +
                     "\"\nwait\ntap coachMarkHint\ntap coachMarkHint\n";
  for (const char* rules : {"&digits=8", "&period=60", "&algorithm=SHA256"})
    road += "tap Add\nrow 0\nscan \"" + scanned + rules + "\"\nwait\n";
  const auto run = runRoad(road + sync + "reinstall\n" + signIn + "tap Authenticator\n" + sync);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  // The restored list: four rows, one of them with a code of 8 digits.
  const auto restored = run.output.substr(run.output.rfind("> wait"));
  EXPECT_EQ(rings(restored).size(), 4u) << restored;
  EXPECT_EQ(codes(restored).size(), 3u) << restored;
  EXPECT_EQ(matches(restored, std::regex(R"re(Label "(\d{3} \d{5})")re")).size(), 1u) << restored;
  const auto stored = keyvant::AuthenticatorDataHandler::shared()->getAllAuthSecrets().value_or(
      keyvant::AuthenticatorDataHandler::Secrets{});
  std::vector<std::tuple<std::int64_t, std::int64_t, std::string>> rules;
  for (const auto& entry : stored) {
    EXPECT_EQ(entry->issuer, "Bank");
    EXPECT_EQ(entry->email, "me@bank.test");
    rules.emplace_back(entry->timePeriod.value_or(0), entry->digits.value_or(0), entry->algorithm.value_or(""));
  }
  std::ranges::sort(rules);
  using Rules = std::tuple<std::int64_t, std::int64_t, std::string>;
  EXPECT_EQ(rules, (std::vector<Rules>{{30, 6, "SHA1"}, {30, 6, "SHA256"}, {30, 8, "SHA1"}, {60, 6, "SHA1"}}));
}

// An entry this phone holds whose code rules no row can follow, as an older or another phone wrote
// them, goes up once: each later sync takes the element its fetch set aside for the entry's own, so
// three Syncs leave one copy on the server.
TEST_F(CodesDemoTest, AnEntryOfRulesNoRowFollowsIsBackedUpOnceHoweverOftenItSyncs) {
  constexpr const char* kKeptSecret = "GEZDGNBVGY3TQOJQ";
  // Kept by the phone once the app runs; no screen of this version writes such rules.
  alsoAfterEachStep([](const std::string& step) {
    if (step != "tap Authenticator") return;
    const auto handler = keyvant::AuthenticatorDataHandler::shared();
    ASSERT_TRUE(handler->saveAuthCodesInKeychain(
        {handler->createAuthenticatorObject("Old Bank", kKeptSecret, "old@bank.test", 0, "sha1", 10)}));
  });
  const std::string sync = "tap Sync\ntype fieldPassphrase \"blue harbour\"\ntap Continue\nwait\n";
  const auto run = runRoad(std::string(kAshaOnHomeCommands) + "tap Authenticator\n" + sync +
                           "tap coachMarkHint\ntap coachMarkHint\npull-to-refresh\nwait\npull-to-refresh\nwait\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  std::size_t uploads = 0;
  for (const auto& request : kelo.accounts().requests()) {
    if (request.method == "POST" && request.path == "/api/v1/account/self/user/self/tpsecret") ++uploads;
  }
  EXPECT_EQ(uploads, 3u) << run.output;
  const auto records = server().tpSecrets().list("1001");
  ASSERT_TRUE(records);
  const auto copies = std::ranges::count_if(*records, [&](const auto& record) {
    return keyvant::SecretCipher::aesDecrypt(record.appSecret, "blue harbour", "qetuvbnmx", 1) == kKeptSecret;
  });
  EXPECT_EQ(copies, 1) << "one element for the entry";
}

// The codes sync under "blue harbour", which the server's passphrase flag never learnt: after a
// relaunch, Recovery still shows the passphrase as set, and a new one saved there takes the backup
// with it (read under the old, sent up under the new), so the next Sync works.
TEST_F(CodesDemoTest, ANewPassphraseTakesTheBackupWrittenUnderTheOldOne) {
  const std::string sync = "tap Sync\ntype fieldPassphrase \"blue harbour\"\ntap Continue\nwait\n";
  const auto run = runRoad(std::string(kAshaOnHomeCommands) + "tap Authenticator\n" + sync +
                           "relaunch\nalert \"Remind me later\"\ntab Settings\nrow Recovery\nwait\n"
                           "tap buttonPassphrase\n"
                           "type fieldPassphrase \"green river\"\ntap Save\nwait\n"
                           "tab Authenticator\ntap Sync\nwait\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto recovery = between(run.output, "row Recovery", "tap buttonPassphrase");
  EXPECT_NE(recovery.find("Label \"Enabled\""), std::string::npos) << recovery;
  const auto saved = between(run.output, "tap Save", "tab Authenticator");
  EXPECT_NE(saved.find("Passphrase saved"), std::string::npos) << saved;
  const auto synced = lastStep(run.output, "wait");
  EXPECT_EQ(synced.find("Invalid passphrase"), std::string::npos) << synced;
  std::size_t uploads = 0;
  for (const auto& request : kelo.accounts().requests()) {
    if (request.method == "POST" && request.path == "/api/v1/account/self/user/self/tpsecret") ++uploads;
  }
  EXPECT_EQ(uploads, 3u) << "the first sync, the one under the new passphrase, and the last Sync\n" << run.output;
  expectBackupUnderOnly("green river", "blue harbour");
}

// Asha's codes synced under "blue harbour": the phone each road of the suite starts from.
class CodesSyncedTest : public CodesDemoTest {
 protected:
  static void SetUpTestSuite() {
    preparePhone<CodesDemoTest>(
        std::string(kAshaOnHomeCommands) +
        "tap Authenticator\ntap Sync\ntype fieldPassphrase \"blue harbour\"\ntap Continue\nwait\n");
  }
  static void TearDownTestSuite() { forgetPreparedPhone(); }
};

// A passphrase change left unfinished: "green river" asked for, and the backup's move under it had
// not ended when the app did, or when the server ended Asha's session.
struct UnfinishedPassphraseChange {
  const char* name;
  // The request the accounts server fails, which the screen says.
  enum class Failing { none, movesFetch, passphraseRefused } failing;
  // Then another device sets a newer passphrase.
  bool newerElsewhere;
  // The last steps before the app ends, and the first after it started again: a reply held for the
  // app that ended never reaches it.
  const char* cut;
  const char* afterRelaunch;
  // What the account's next start says (an alert), if anything, and the passphrase the backup and
  // the phone's record end under.
  const char* said;
  const char* kept;
  // The requests of the backup: those the first run sent, then the start's move and the Sync after it.
  std::vector<std::string> backupRequests;
  // The Sync after the start: with the passphrase the phone keeps, or one typed on an account that
  // signed in again.
  const char* sync = "tap Sync\nwait\n";
  // The sign-in page signs Asha in again.
  bool signsInAgain = false;
};

void PrintTo(const UnfinishedPassphraseChange& row, std::ostream* out) { *out << row.name; }

class PassphraseChangeLeftUnfinished : public CodesSyncedTest,
                                       public ::testing::WithParamInterface<UnfinishedPassphraseChange> {};

// The account's next start finishes the change and says so: the backup opens under the new
// passphrase only, the phone's record holds it with nothing pending, and a Sync works under it. A
// change another device's newer passphrase overtook, or one the server never took, is dropped and
// said, and moves nothing.
TEST_P(PassphraseChangeLeftUnfinished, TheNextStartFinishesItAndSaysSo) {
  using Failing = UnfinishedPassphraseChange::Failing;
  const auto& row = GetParam();
  if (row.failing == Failing::movesFetch) {
    kelo.accounts().answerNext("GET", "/api/v1/account/self/user/self/tpsecret",
                               {localkelo::AccountsReplies::json(500, {{"status_code", 500}})});
  }
  if (row.failing == Failing::passphraseRefused) {
    kelo.accounts().answerNext("POST", "/api/v1/account/self/user/self/passphrase",
                               {localkelo::AccountsReplies::errorList(400, "Z121", "Passphrase not accepted")});
  }
  if (row.signsInAgain) server().signIns().queue("1001");
  if (row.newerElsewhere) {
    alsoAfterEachStep([this](const std::string& step) {
      if (step != "tap Save") return;
      auto newer = server().accounts().passphrase("1001");
      ASSERT_TRUE(newer);
      newer->setAtMilliseconds += 1000;
      server().accounts().setPassphrase("1001", *newer);
    });
  }
  const auto run = runRoad(std::string("alert \"Remind me later\"\ntab Settings\nrow Recovery\nwait\n"
                                       "tap buttonPassphrase\ntype fieldPassphrase \"green river\"\n") +
                           row.cut + "relaunch\n" + row.afterRelaunch + (*row.said ? "alert OK\n" : "") +
                           "tab Authenticator\n" + row.sync);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const std::string kept = row.kept;
  EXPECT_EQ(server().accounts().passphrase("1001").has_value(), kept == "green river" || row.newerElsewhere)
      << "the server took a passphrase";
  if (row.failing != Failing::none) {
    const auto failed = between(run.output, "tap Save", "relaunch");
    EXPECT_NE(failed.find(row.failing == Failing::movesFetch
                              ? "Passphrase saved, but your codes' backup could not move under it"
                              : "Passphrase not accepted"),
              std::string::npos)
        << failed;
  }
  const auto started = between(run.output, "relaunch", "tab Authenticator");
  EXPECT_NE(started.find(row.said), std::string::npos) << started;
  for (const auto* other : {"could not move", "has moved", "changed on another device", "did not reach"}) {
    if (std::string(row.said).find(other) == std::string::npos) {
      EXPECT_EQ(started.find(other), std::string::npos) << other << "\n" << started;
    }
  }
  const auto synced = lastStep(run.output, "wait");
  EXPECT_EQ(synced.find("Invalid passphrase"), std::string::npos) << synced;
  EXPECT_EQ(backupRequests(), row.backupRequests);
  expectBackupUnderOnly(kept.c_str(), kept == "green river" ? "blue harbour" : "green river");
  const auto asha = keyvant::PVUserHandler::shared()->getUser("1001");
  ASSERT_TRUE(asha);
  EXPECT_EQ(asha->passPhrase, kept);
  EXPECT_FALSE(keyvant::PendingPassphraseChanges::of("1001"));
  EXPECT_FALSE(asha->pendingPassphrase);
}

constexpr const char* kBackupMoved = "Your codes' backup has moved under your new passphrase";
using Failing = UnfinishedPassphraseChange::Failing;

INSTANTIATE_TEST_SUITE_P(
    Cuts, PassphraseChangeLeftUnfinished,
    ::testing::Values(
        UnfinishedPassphraseChange{"BeforeTheBackupCame",
                                   Failing::none,
                                   false,
                                   "accounts-server hold tpsecret\ntap Save\n",
                                   "",
                                   kBackupMoved,
                                   "green river",
                                   {"GET", "GET", "POST", "GET", "POST"}},
        // The server replaced the backup with the one under the new passphrase; its answer never came.
        UnfinishedPassphraseChange{"AfterTheBackupWentUp",
                                   Failing::none,
                                   false,
                                   "accounts-server hold tpsecret\naccounts-server hold tpsecret\ntap Save\n"
                                   "accounts-server release\n",
                                   "",
                                   kBackupMoved,
                                   "green river",
                                   {"GET", "POST", "GET", "POST", "GET", "POST"}},
        UnfinishedPassphraseChange{"TheMoveFailed",
                                   Failing::movesFetch,
                                   false,
                                   "tap Save\nwait\n",
                                   "",
                                   kBackupMoved,
                                   "green river",
                                   {"GET", "GET", "POST", "GET", "POST"}},
        UnfinishedPassphraseChange{
            "ANewerOneWasSetElsewhere",
            Failing::movesFetch,
            true,
            "tap Save\nwait\n",
            "",
            "Your passphrase was changed on another device, so the change left unfinished here was dropped",
            "blue harbour",
            {"GET", "GET", "POST"}},
        // The server took "green river"; its answer never came.
        UnfinishedPassphraseChange{"BeforeThePassphraseWasAnswered",
                                   Failing::none,
                                   false,
                                   "accounts-server hold passphrase\ntap Save\n",
                                   "",
                                   kBackupMoved,
                                   "green river",
                                   {"GET", "POST", "GET", "POST"}},
        // The server refused it: nothing is pending, and nothing is said of it again.
        UnfinishedPassphraseChange{"ThePassphraseWasRefused",
                                   Failing::passphraseRefused,
                                   false,
                                   "tap Save\nwait\n",
                                   "",
                                   "",
                                   "blue harbour",
                                   {"GET", "POST"}},
        // The request never reached the server: nothing is left to finish.
        UnfinishedPassphraseChange{"ThePhoneWasOffline",
                                   Failing::none,
                                   false,
                                   "network offline\ntap Save\nwait\nnetwork online\n",
                                   "",
                                   "Your new passphrase did not reach the server, so your passphrase is the one before",
                                   "blue harbour",
                                   {"GET", "POST"}},
        // Between the two requests the server ends Asha's session: signed in again, her first
        // start finishes the change, and her first Sync takes the new passphrase.
        UnfinishedPassphraseChange{"TheServerSignedAshaOutBetween",
                                   Failing::none,
                                   false,
                                   "accounts-server hold passphrase\ntap Save\naccounts-server sign-out 1001\n"
                                   "accounts-server release\nwait\ntap OK\nwait\n",
                                   "tap \"Sign in\"\nwait\n",
                                   kBackupMoved,
                                   "green river",
                                   {"GET", "GET", "POST", "GET", "GET", "POST"},
                                   "tap Sync\ntype fieldPassphrase \"green river\"\ntap Continue\nwait\n",
                                   true}),
    [](const auto& info) { return std::string(info.param.name); });

// A phone updated from the version before code rules keeps a backup that says nothing of them; its
// first launch of this version sends the backup up again saying each entry's rules, without a tap.
TEST_F(CodesDemoTest, ABackupOfTheEarlierFormTakesItsCodeRulesAtTheFirstLaunchAfterTheUpdate) {
  // The update: the backup as the earlier version left it, and no word of a backup in the new form.
  alsoAfterEachStep([this](const std::string& step) {
    if (step != "screen") return;
    auto records = server().tpSecrets().list("1001").value_or(std::vector<localkelo::TPSecretRecord>{});
    for (auto& record : records) {
      record.period.reset();
      record.digits.reset();
      record.algorithm.reset();
    }
    server().tpSecrets().replaceList("1001", std::move(records));
    platform::UserDefaults::standard().removeObject(keyvant::SecretSync::kBackupHoldsCodeRules);
  });
  const std::string sync = "tap Sync\ntype fieldPassphrase \"blue harbour\"\ntap Continue\nwait\n";
  const auto run = runRoad(std::string(kAshaOnHomeCommands) +
                           "tap Authenticator\ntap Add\nrow 0\nscan \"otpauth://totp/me@bank.test?"
                           "secret=JBSWY3DPEHPK3PXP&issuer=Bank&digits=8\"\nwait\ntap coachMarkHint\ntap coachMarkHint\n" +
                           sync + "screen\nrelaunch\nwait\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto records = server().tpSecrets().list("1001");
  ASSERT_TRUE(records);
  const auto bank = std::ranges::find_if(*records, [](const auto& record) {
    return keyvant::SecretCipher::aesDecrypt(record.appSecret, "blue harbour", "qetuvbnmx", 1) == "JBSWY3DPEHPK3PXP";
  });
  ASSERT_NE(bank, records->end());
  EXPECT_EQ(bank->digits, 8);
  EXPECT_EQ(bank->period, 30);
  EXPECT_EQ(bank->algorithm, "SHA1");
}

}  // namespace
}  // namespace authenticatortest
