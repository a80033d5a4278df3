#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/AppDelegate.h"
#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "localkelo/KeptServerState.h"
#include "localkelo/analytics/AnalyticsService.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/DeviceDirectory.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Window.h"
#include "search_ui/UserPrefManager.h"
#include "tests/app/shell/AppShellFixture.h"
#include "tests/app/shell/DemoScriptFixture.h"
#include "tests/support/PlatformFixture.h"
#include "tests/support/ShellProcess.h"

namespace shelltest {
namespace {

// The device shell with its embedded servers on a phone kept in one device directory from one run
// to the next, as `--device DIR` keeps it.
class KeptPhoneTest : public AppShellFixture {
 protected:
  struct Run {
    int status;
    std::string output;
    std::string errors;
  };

  Run runShell(const std::string& commands) {
    const auto script = device.path().parent_path() / (device.path().filename().string() + ".keyvant");
    std::ofstream(script) << commands;
    deviceshell::ShellOptions options;
    options.deviceDirectory = device.path();
    options.script = script;
    // Each run launches the app afresh, as a new process would.
    auto delegate = std::make_shared<keyvant::AppDelegate>(analytics);
    deviceshell::InstalledApp installed{
        delegate, "Main",
        [delegate](const std::shared_ptr<platform::ui::Window>& window) { delegate->setWindow(window); }};
    std::istringstream noInput;
    std::ostringstream output;
    std::ostringstream errors;
    deviceshell::DeviceShell shell(options, installed, noInput, output, errors);
    const int status = shell.run();
    std::filesystem::remove(script);
    return {status, output.str(), errors.str()};
  }

  // What the embedded accounts server kept of the account.
  nlohmann::json keptAccount(const std::string& kuid) const {
    const auto text = platform::AtomicFile::read(device.path() / "KeloServers" / "accounts.json",
                                                 platform::AtomicFile::kDocumentBytes);
    if (!text) return nullptr;
    const auto state = nlohmann::json::parse(*text);
    for (const auto& account : state.at("accounts")) {
      if (account.at("kuid") == kuid) return account;
    }
    return nullptr;
  }
};

TEST_F(KeptPhoneTest, TheSecondRunsServersStillKnowTheAccountItsTokensAndThePhone) {
  const auto first = runShell("tap \"Sign in\"\nwait\n");
  ASSERT_EQ(first.status, deviceshell::DeviceShell::kSucceeded) << first.errors << first.output;
  ASSERT_NE(first.output.rfind("asha@kelo.test"), std::string::npos) << first.output;
  const auto afterFirst = keptAccount("1001");
  ASSERT_TRUE(afterFirst.is_object());
  // The phone, and Asha's tablet, which signs in right after it.
  ASSERT_EQ(afterFirst.at("devices").size(), 2U) << afterFirst.dump(2);
  EXPECT_FALSE(afterFirst.at("refreshTokens").empty());

  const auto second = runShell("wait\n");

  ASSERT_EQ(second.status, deviceshell::DeviceShell::kSucceeded) << second.errors << second.output;
  const auto lastScreen = second.output.substr(second.output.rfind("> wait"));
  EXPECT_NE(lastScreen.find("PVTabBarController"), std::string::npos) << second.output;
  EXPECT_NE(lastScreen.find("asha@kelo.test"), std::string::npos) << second.output;
  const auto afterSecond = keptAccount("1001");
  ASSERT_TRUE(afterSecond.is_object());
  EXPECT_EQ(afterSecond.at("devices"), afterFirst.at("devices"));
  EXPECT_EQ(afterSecond.at("refreshTokens"), afterFirst.at("refreshTokens"));
}

// A phone kept in a device directory whose shell was killed outright, and the next run against
// the servers that shell left behind.
class KilledShellTest : public DemoScriptTest {
 protected:
  KilledShellTest() { bindAnalyticsSDK(); }

  // What the killed shell's servers kept, put back into the fixture's servers as the embedded ones
  // put it back at start, and prepared as the shell prepares them.
  std::unique_ptr<localkelo::KeptServerState> keptServers() {
    auto kept = std::make_unique<localkelo::KeptServerState>(kelo, keptFolder());
    deviceshell::ShellServers::prepareForSignIn(server());
    deviceshell::ShellServers::prepareAnalytics(kelo.analyticsService());
    return kept;
  }

  std::filesystem::path keptFolder() const { return device.path() / deviceshell::ShellServers::kStateFolder; }
  nlohmann::json kept(const char* file) const {
    const auto text = platform::AtomicFile::read(keptFolder() / file, platform::AtomicFile::kDocumentBytes);
    return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  }
};

TEST_F(KilledShellTest, TheNextRunsServersStillKnowThePhoneItsPushesArriveAndItsBatchesAreTaken) {
  const auto temporary = device.path() / "tmp";
  std::filesystem::create_directories(temporary);
  testsupport::ShellProcess first(KEYVANT_EXECUTABLE, {"--device", device.path().string()}, temporary);
  ASSERT_TRUE(first.type("tap \"Sign in\"\ntap \"Share with my identity\"\nwait\nhelp\n"));
  // Each command runs once the one before has ended, and an answer leaves once what it changed is
  // written: by the help, the servers have written what the sign-in taught them.
  ASSERT_TRUE(first.printed("lists the commands")) << first.output << first.errors;
  const auto accounts = kept(localkelo::KeptServerState::kAccountsFile);
  const auto analytics = kept(localkelo::KeptServerState::kAnalyticsFile);
  ASSERT_TRUE(accounts.is_object()) << "the accounts server wrote what it knows as it learnt it";
  ASSERT_TRUE(analytics.is_object()) << "the analytics server wrote what it knows as it learnt it";
  ASSERT_EQ(analytics.at("devices").size(), 1U) << analytics.dump(2);
  const auto keptDeviceId = analytics.at("devices")[0].at("id").get<std::int64_t>();
  first.signal(SIGKILL);
  EXPECT_EQ(first.finish(), -1) << "killed, not ended";

  const auto servers = keptServers();
  const auto script = device.path() / "next-run.keyvant";
  std::ofstream(script) << "wait\nattempt 1001 push\nbackground\nwait\n";
  const auto next = runScriptFile(script);

  ASSERT_EQ(next.status, deviceshell::DeviceShell::kSucceeded) << next.errors << next.output;
  const auto card = between(next.output, "attempt 1001 push", "background");
  EXPECT_NE(card.find("Button \"Allow\""), std::string::npos) << next.output;
  EXPECT_NE(card.find("Button \"Deny\""), std::string::npos) << next.output;
  const auto devices = kelo.analyticsService().devices();
  ASSERT_EQ(devices.size(), 1U) << "no new registration";
  EXPECT_EQ(devices.front().id, keptDeviceId);
  EXPECT_TRUE(pumpUntil([&] { return !kelo.analyticsService().records(keptDeviceId, "sessions").empty(); }))
      << "the kept phone's session was taken under its kept id";
}

// Runs of the `keyvant` executable on one phone kept with `--device`, each a process of its own.
class KeptPhoneRunsTest : public testsupport::PlatformFixture {
 protected:
  struct Run {
    int status;
    std::string output;
    std::string errors;
  };

  // One run taking `commands` as its script, to its end.
  Run run(const std::string& commands) {
    const auto temporary = device.path() / "tmp";
    std::filesystem::create_directories(temporary);
    const auto script = temporary / "run.keyvant";
    std::ofstream(script) << commands;
    testsupport::ShellProcess shell(KEYVANT_EXECUTABLE,
                                    {"--device", (device.path() / "phone").string(), "--script", script.string()},
                                    temporary);
    const int status = shell.finish();
    return {status, shell.output, shell.errors};
  }

  // The search store of the phone, and what the phone's settings and screens tell of it.
  std::filesystem::path store() const {
    return device.path() / "phone" / "App" / "Documents" / "KeloSearchKit_Model.sqlite";
  }
  // When the phone's search last downloaded Asha's widget data, as its settings keep it.
  std::int64_t keptWidgetSyncTime() {
    platform::DeviceDirectory::use(device.path() / "phone");
    const auto synced = platform::UserDefaults::standard().integerForKey(
        searchkit::UserPrefManager::preferenceKey("LastWidgetDataSyncTime_", 1001));
    platform::DeviceDirectory::use(device.path());
    return synced;
  }
  // The query screen as the next run first shows it, and the help-desk tab after the search.
  static std::string queryScreen(const std::string& output) {
    const auto query = output.substr(output.find("> tap Search"));
    return query.substr(0, query.find("> type"));
  }
  static std::string helpDeskTab(const std::string& output) { return output.substr(output.rfind("> swipe left")); }

  // The first run of `commands`, made once for the suite: each later test's phone is a copy of
  // the phone that run left.
  Run firstRun(const std::string& commands) {
    const auto phone = device.path() / "phone";
    const auto made = firstRuns_.find(commands);
    if (made != firstRuns_.end()) {
      std::filesystem::copy(made->second.phone, phone, std::filesystem::copy_options::recursive);
      return made->second.run;
    }
    const auto done = run(commands);
    const auto kept = std::filesystem::path(::testing::TempDir()) /
                      ("kept-phone-" + std::to_string(::getpid()) + "-" + std::to_string(firstRuns_.size()));
    std::filesystem::remove_all(kept);
    std::filesystem::copy(phone, kept, std::filesystem::copy_options::recursive);
    firstRuns_.emplace(commands, FirstRun{done, kept});
    return done;
  }
  static void TearDownTestSuite() {
    for (const auto& [commands, made] : firstRuns_) std::filesystem::remove_all(made.phone);
    firstRuns_.clear();
  }

 private:
  struct FirstRun {
    Run run;
    std::filesystem::path phone;
  };
  static inline std::map<std::string, FirstRun> firstRuns_;
};

// Asha signs in, syncs a code under her passphrase, and opens the search, which lists her contacts
// once her data is downloaded: the first run of the roads below that end in another run.
constexpr const char* kCodesSyncedAndSearchOpened = R"(tap "Sign in"
wait
tap "Share with my identity"
wait
tap coachMarkHint
tap coachMarkHint
tap Authenticator
tap Add
row 0
scan "otpauth://totp/Example:alice@example.com?secret=JBSWY3DPEHPK3PXP&issuer=Example"
wait
tap coachMarkHint
tap coachMarkHint
tap Sync
type fieldPassphrase "blue harbour"
tap Continue
wait
tab Home
tap Search
wait
)";

// Asha Rao's codes synced under her passphrase in one run, the app installed again in the next: her
// phone is no longer the first, so home's tour has only its search mark, and the codes come back
// with the passphrase, shown once the app starts again.
TEST_F(KeptPhoneRunsTest, CodesSyncedInOneRunComeBackOnAPhoneInstalledAgainInTheNext) {
  const auto first = firstRun(kCodesSyncedAndSearchOpened);
  ASSERT_EQ(first.status, 0) << first.errors << first.output;
  ASSERT_NE(first.output.rfind("alice@example.com"), std::string::npos) << first.output;

  const auto second = run(R"(reinstall
tap "Sign in"
wait
tap "Share with my identity"
wait
tap coachMarkHint
tap Authenticator
tap Sync
type fieldPassphrase "blue harbour"
tap Continue
wait
relaunch
alert "Remind me later"
tap Authenticator
)");

  ASSERT_EQ(second.status, 0) << second.errors << second.output;
  const auto newPhone = second.output.substr(second.output.find("> tap Authenticator"));
  EXPECT_NE(newPhone.substr(0, newPhone.find("> tap Sync")).find("No accounts yet"), std::string::npos)
      << second.output;
  const auto restored = second.output.substr(second.output.rfind("> tap Authenticator"));
  EXPECT_NE(restored.find("Label \"Example:alice@example.com\""), std::string::npos) << second.output;
  EXPECT_NE(restored.find("last synced Just now"), std::string::npos) << second.output;
}

// Mira Shah has no MFA mode until her phone sets one up.
TEST_F(KeptPhoneRunsTest, AnMFAModeSetInOneRunHoldsInTheNext) {
  const auto first = run(R"(tap "Sign in"
wait
tap "Share with my identity"
wait
open-url kkvmdm://open?showscreen=switchaccounts
tap Add
wait
tap "Share with my identity"
wait
open-url kkvmdm://open?showscreen=switchaccounts
tap Add
wait
tap "Go passwordless"
owner-check allow
wait
tap "Enable MFA"
wait
tap "Share with my identity"
wait
)");
  ASSERT_EQ(first.status, 0) << first.errors << first.output;
  ASSERT_NE(first.output.rfind("mira@kelo.test"), std::string::npos) << first.output;
  ASSERT_EQ(first.output.substr(first.output.rfind("> tap \"Enable MFA\"")).find("Set up MFA"), std::string::npos)
      << first.output;

  const auto second = run("wait\n");

  ASSERT_EQ(second.status, 0) << second.errors << second.output;
  const auto home = second.output.substr(second.output.rfind("> wait"));
  EXPECT_NE(home.find("mira@kelo.test"), std::string::npos) << second.output;
  EXPECT_EQ(home.find("Set up MFA"), std::string::npos) << second.output;
}

// The next run opens the search again, searches, and swipes on to the help-desk tab.
constexpr const char* kSearchOpenedOnTheNextRun = R"(wait
alert "Remind me later"
tap Search
wait
type searchQueryBar "report"
return
wait
swipe left
wait
swipe left
wait
swipe left
wait
swipe left
wait
)";

// Asha's search store garbled between two runs: the next run sets it aside without a word of
// SQLite, downloads her widget data and contacts again, and the query screen lists her contacts and
// the help-desk tab her portals.
TEST_F(KeptPhoneRunsTest, ADamagedSearchStoreIsFilledAgainOnTheNextRun) {
  const auto first = firstRun(kCodesSyncedAndSearchOpened);
  ASSERT_EQ(first.status, 0) << first.errors << first.output;
  ASSERT_NE(first.output.rfind("Label \"Contacts\""), std::string::npos) << first.output;
  const auto syncedFirst = keptWidgetSyncTime();
  {
    // The header stays; the schema page behind it is garbled.
    std::fstream file(store(), std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(file);
    file.seekp(100);
    const std::string garble(4000, '\x5a');
    file.write(garble.data(), static_cast<std::streamsize>(garble.size()));
  }

  const auto second = run(kSearchOpenedOnTheNextRun);

  ASSERT_EQ(second.status, 0) << second.errors << second.output;
  EXPECT_NE(queryScreen(second.output).find("Label \"Contacts\""), std::string::npos) << second.output;
  EXPECT_NE(helpDeskTab(second.output).find("Field service"), std::string::npos) << second.output;
  for (const auto& printed : {second.output, second.errors}) {
    EXPECT_EQ(printed.find("sqlite"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("malformed"), std::string::npos) << printed;
  }
  EXPECT_TRUE(std::filesystem::exists(store().string() + ".unreadable")) << "set aside for a rescue by hand";
  EXPECT_GT(keptWidgetSyncTime(), syncedFirst) << "downloaded again";
}

// A sound store is kept as it is: the next run shows what it holds without downloading it again.
TEST_F(KeptPhoneRunsTest, ASoundSearchStoreIsKeptWithoutADownloadOnTheNextRun) {
  const auto first = firstRun(kCodesSyncedAndSearchOpened);
  ASSERT_EQ(first.status, 0) << first.errors << first.output;
  const auto syncedFirst = keptWidgetSyncTime();
  ASSERT_NE(syncedFirst, 0);

  const auto second = run(kSearchOpenedOnTheNextRun);

  ASSERT_EQ(second.status, 0) << second.errors << second.output;
  EXPECT_NE(queryScreen(second.output).find("Label \"Contacts\""), std::string::npos) << second.output;
  EXPECT_NE(helpDeskTab(second.output).find("Field service"), std::string::npos) << second.output;
  EXPECT_EQ(keptWidgetSyncTime(), syncedFirst) << "not downloaded again";
  EXPECT_FALSE(std::filesystem::exists(store().string() + ".unreadable"));
}

}  // namespace
}  // namespace shelltest
