/*
 * Runs the real app inside the device shell for tests, feeding it either a script file or lines
 * typed at a prompt, and hands back the status with what was printed. Whichever way the commands
 * come, they end in one routine that routes the shell to the fixture's servers when asked, audits
 * the controls after each step and turns what it finds into test failures. A phone brought to some
 * state once can be kept as a folder plus the few values that live outside it, and later fixtures
 * start from a copy. That copy has to be kept before the fixtures that rely on it are constructed.
 * The string helpers at the end cut the printed output into steps by its "> " prompts.
 */
#include "tests/app/shell/DemoScriptFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "KAnalytics/common/KAProcessState.h"
#include "app/AnalyticsSDKFacade.h"
#include "app/AppDelegate.h"
#include "app/AppProcessState.h"
#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellInput.h"
#include "deviceshell/ShellServers.h"
#include "localkelo/KeptServerState.h"
#include "localkelo/accounts/AccountsStateFile.h"
#include "localkelo/analytics/AnalyticsStateFile.h"
#include "localkelo/ReplyHolds.h"
#include "localkelo/search/SearchService.h"
#include "platform/ui/Window.h"
#include "tests/support/ControlAudit.h"

namespace shelltest {
namespace {

// Lines typed at the shell's prompt by a person who reads the screen first, each shown as the
// person typed it.
class TypedLines : public deviceshell::ShellInput {
 public:
  TypedLines(Person person, std::ostringstream& screen) : person_(std::move(person)), screen_(screen) {}

  std::optional<std::string> readLine() override {
    // Without a person, as when a script file drives the shell, the input is at its end from the
    // first read.
    auto line = person_ ? person_(screen_.str()) : std::nullopt;
    if (line) screen_ << "> " << *line << "\n";
    return line;
  }

 private:
  Person person_;
  std::ostringstream& screen_;
};

// A person who types `lines`, one a line, whatever the screen shows.
Person typing(const std::string& lines) {
  // The stream sits behind a shared pointer because a stream cannot be copied while a Person may
  // be: copies of the function go on reading from the same position.
  return [lines =
              std::make_shared<std::istringstream>(lines)](const std::string&) -> std::optional<std::string> {
    std::string line;
    if (!std::getline(*lines, line)) return std::nullopt;
    return line;
  };
}

}  // namespace

// With no phone kept, the fixture stays as its members made it. Otherwise the folder is copied
// first, since the server state restored next is read from files inside that copy.
DemoScriptTest::DemoScriptTest() {
  if (!prepared_) return;
  takeCopyOf(prepared_->folder);
  const auto kept = device.path() / deviceshell::ShellServers::kStateFolder;
  EXPECT_TRUE(localkelo::AccountsStateFile(kept / localkelo::KeptServerState::kAccountsFile)
                  .restore(kelo.accountsService()));
  EXPECT_TRUE(localkelo::AnalyticsStateFile(kept / localkelo::KeptServerState::kAnalyticsFile)
                  .restore(kelo.analyticsService()));
  // The browser signs the accounts in by turn: the copy's next is the prepared phone's.
  const auto accounts = kelo.accountsService().accounts().kuids();
  // Taking the same number of turns brings the fresh servers to the same next account: with 2
  // turns taken, the first two accounts are passed over and the third is signed in next.
  for (std::size_t turn = 0; turn < prepared_->signInTurnsTaken; ++turn)
    kelo.accountsService().signIns().nextAccount(accounts);
  // The phone's search lives in the phone's process, not in its folder.
  auto& phoneSearch = platform::searchindex::SearchableIndex::defaultSearchableIndex();
  // The index is shared by the whole process, so items of an earlier test are dropped before the
  // kept ones go in. Indexing finishes later, hence the pumping until the count matches.
  phoneSearch.reset();
  phoneSearch.indexSearchableItems(prepared_->search);
  pumpUntil([&] { return phoneSearch.items().size() == prepared_->search.size(); });
  clock->setMilliseconds(prepared_->clockMilliseconds);
}

void DemoScriptTest::takeCopyOf(const std::filesystem::path& phone) {
  namespace fs = std::filesystem;
  // What the fixture set off writes to the phone it replaces, not to the copy.
  EXPECT_TRUE(waitUntilIdle());
  // Only the entries go, not the folder itself, whose path the fixture keeps using.
  for (const auto& entry : fs::directory_iterator(device.path())) fs::remove_all(entry.path());
  fs::copy(phone, device.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// A failed assertion returns from here early, before the new phone is recorded. The servers' state
// is saved into the phone's folder before that folder is copied, so one copy carries both.
void DemoScriptTest::keepPhoneAfter(const std::string& road) {
  const auto run = runRoad(road);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  ASSERT_TRUE(waitUntilIdle());
  const auto kept = device.path() / deviceshell::ShellServers::kStateFolder;
  ASSERT_TRUE(localkelo::AccountsStateFile(kept / localkelo::KeptServerState::kAccountsFile)
                  .save(kelo.accountsService()));
  ASSERT_TRUE(localkelo::AnalyticsStateFile(kept / localkelo::KeptServerState::kAnalyticsFile)
                  .save(kelo.analyticsService()));
  // Whose turn it is to be signed in next is not kept with the servers' state.
  const auto accounts = kelo.accountsService().accounts().kuids();
  // The only way to learn whose turn it is is to take it, so this is done after the state was
  // saved. The account's position in the list is the count of turns to replay: if the third
  // account comes up, the position is 2. Full rounds drop out, as they lead back to the same
  // account.
  const auto next = kelo.accountsService().signIns().nextAccount(accounts);
  const auto turnsTaken =
      next ? static_cast<std::size_t>(std::find(accounts.begin(), accounts.end(), *next) - accounts.begin()) : 0;
  // The road's script was written into the phone's folder and would otherwise be copied with it.
  std::filesystem::remove(device.path() / "road.keyvant");
  // The process id keeps test processes running at the same time from overwriting each other's
  // prepared phone.
  const auto folder = std::filesystem::path(::testing::TempDir()) /
                      ("prepared-phone-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::copy(device.path(), folder, std::filesystem::copy_options::recursive);
  prepared_ = PreparedPhone{folder, platform::searchindex::SearchableIndex::defaultSearchableIndex().items(),
                            clock->nowMilliseconds(), turnsTaken};
}

void DemoScriptTest::forgetPreparedPhone() {
  if (!prepared_) return;
  std::filesystem::remove_all(prepared_->folder);
  prepared_.reset();
}

DemoScriptTest::~DemoScriptTest() {
  if (!boundToSDK_) return;
  waitUntilIdle();
  kanalytics::forgetProcessState();
}

void DemoScriptTest::bindAnalyticsSDK(AnalyticsBinding facade) {
  // Both members are set before the app is made, because freshApp reads them to choose its
  // analytics.
  boundToSDK_ = true;
  binding_ = std::move(facade);
  app = freshApp();
}

// Unbound, each app shares the fixture's own analytics object. Bound, the SDK's process state is
// forgotten first, so the new app starts as in a new process; an empty binding falls back to the
// plain facade.
std::shared_ptr<keyvant::AppDelegate> DemoScriptTest::freshApp() {
  if (!boundToSDK_) return std::make_shared<keyvant::AppDelegate>(analytics);
  kanalytics::forgetProcessState();
  return std::make_shared<keyvant::AppDelegate>(binding_ ? binding_() : std::make_shared<keyvant::AnalyticsSDKFacade>());
}

std::filesystem::path DemoScriptTest::scriptPath(const std::string& name) {
  return std::filesystem::path(KEYVANT_SCRIPTS_DIR) / name;
}

DemoScriptTest::Run DemoScriptTest::runScriptFile(const std::filesystem::path& script,
                                                  std::optional<std::filesystem::path> extension) {
  deviceshell::ShellOptions options;
  options.deviceDirectory = device.path();
  options.extension = std::move(extension);
  options.serverRoutes.emplace();
  options.script = script;
  return runShell(std::move(options), true, script.filename().string());
}

// Starts the app anew on a phone folder that outlives the run, without routes to the fixture's
// servers: no server routes are set in the options and nothing is scripted on the shell.
DemoScriptTest::Run DemoScriptTest::runOnKeptPhone(const std::filesystem::path& deviceDirectory,
                                                   const std::string& commands,
                                                   std::optional<std::filesystem::path> extension) {
  // Beside the phone's folder, which is copied whole.
  const auto script = deviceDirectory.parent_path() / (deviceDirectory.filename().string() + ".keyvant");
  // The temporary stream closes at the end of this statement, so the commands are on disk before
  // the shell opens the script.
  std::ofstream(script) << commands;
  keyvant::AppProcessState::forget();
  app = freshApp();
  deviceshell::ShellOptions options;
  options.deviceDirectory = deviceDirectory;
  options.extension = std::move(extension);
  options.script = script;
  auto run = runShell(std::move(options), false, script.filename().string());
  std::filesystem::remove(script);
  return run;
}

DemoScriptTest::Run DemoScriptTest::runShell(deviceshell::ShellOptions options, bool routed,
                                             const std::string& scriptName, Person typed) {
  std::ostringstream output;
  std::ostringstream errors;
  // Read before the person is moved into the input, after which `typed` can no longer tell.
  const bool atPrompt = static_cast<bool>(typed);
  TypedLines input(std::move(typed), output);
  // Typed, a failure shows where the person reads the screen.
  deviceshell::DeviceShell shell(options, installedApp(), input, output, atPrompt ? output : errors);
  if (routed) {
    shell.scriptRoutedSearchServer(kelo.searchService().searchScript());
    shell.scriptRoutedCalloutServer(kelo.searchService().calloutScript());
    shell.scriptRoutedWidgetDataServer(kelo.searchService().widgetDataScript());
    shell.scriptRoutedServiceDataServer(kelo.searchService().serviceDataScript());
    shell.scriptRoutedFileServer(kelo.searchService().fileScript());
    shell.scriptRoutedAnalyticsServer(kelo.analyticsService());
    shell.holdRoutedAccountsReplies(kelo.accounts().replyHolds());
  }
  // Every screen the road reaches is looked at as a person meets it: each control shows itself,
  // does something and is in reach.
  using testsupport::ControlAudit;
  using testsupport::ControlProblem;
  std::vector<std::pair<std::string, ControlProblem>> problems;
  shell.observeEachStep([this, &problems](const std::string& step) {
    if (afterEachStep_) afterEachStep_(step);
    for (auto& problem : ControlAudit::unexplained(ControlAudit::ofKeyWindow())) {
      // A problem that stays on screen over many steps is reported once, with the step that first
      // showed it.
      const bool known = std::any_of(problems.begin(), problems.end(),
                                     [&](const auto& seen) { return seen.second == problem; });
      if (!known) problems.emplace_back(step, std::move(problem));
    }
  });
  const int status = shell.run();
  // A reply the road left held would keep the app's request, and the test's wait for rest, open.
  kelo.accounts().replyHolds().releaseAll();
  // The shell drops the phone's routes as it ends; whatever the test does next, a second run included,
  // reaches this test's servers again.
  routeServers();
  // The failures are added only after the run, so a problem with a control does not cut the road
  // short.
  trustServers();
  for (const auto& [step, problem] : problems) {
    ADD_FAILURE() << scriptName << (step.empty() ? " at launch" : " after \"" + step + "\"") << ": " << problem;
  }
  // For a typed run the errors are empty, as they went into the output.
  return {status, output.str(), errors.str()};
}

deviceshell::InstalledApp DemoScriptTest::installedApp() {
  // The window goes to the delegate captured here, even after `app` is replaced. The last function
  // serves a relaunch: it forgets the process state, puts a new app in the fixture and describes
  // that one, with a relaunch of its own.
  return {app, "Main",
          [delegate = app](const std::shared_ptr<platform::ui::Window>& window) { delegate->setWindow(window); },
          [this] {
            keyvant::AppProcessState::forget();
            app = freshApp();
            return installedApp();
          }};
}

DemoScriptTest::Run DemoScriptTest::typeAtShell(const std::string& commands) {
  return typeAtShell(typing(commands));
}

DemoScriptTest::Run DemoScriptTest::typeAtShell(Person person) {
  deviceshell::ShellOptions options;
  options.deviceDirectory = device.path();
  options.serverRoutes.emplace();
  return runShell(std::move(options), true, "typed commands", std::move(person));
}

// Unlike typing at the fixture's own phone, this begins with a new app process, since another
// folder is another phone.
DemoScriptTest::Run DemoScriptTest::typeAtShellOf(const std::filesystem::path& phone, Person person,
                                                 std::optional<std::filesystem::path> extension) {
  keyvant::AppProcessState::forget();
  app = freshApp();
  deviceshell::ShellOptions options;
  options.deviceDirectory = phone;
  options.extension = std::move(extension);
  options.serverRoutes.emplace();
  return runShell(std::move(options), true, "typed commands", std::move(person));
}

DemoScriptTest::Run DemoScriptTest::runRoad(const std::string& commands) {
  const auto script = device.path() / "road.keyvant";
  std::ofstream(script) << commands;
  return runScriptFile(script);
}

// Both commands match by their beginning, so "tap" finds "> tap Scan". The result starts at the
// first `from` and stops before the next `to`; it runs to the end when `to` is empty or not found,
// and is empty when `from` is not found.
std::string DemoScriptTest::between(const std::string& output, const std::string& from, const std::string& to) {
  const auto start = output.find("> " + from);
  if (start == std::string::npos) return {};
  const auto end = to.empty() ? std::string::npos : output.find("> " + to, start + 1);
  return output.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Searches from the back, so a command given several times yields its latest step. From ">
// wait\nHome\n> tap Scan", the command "wait" gives "> wait\nHome", without the line break before
// the next prompt.
std::string DemoScriptTest::lastStep(const std::string& output, const std::string& command) {
  const auto start = output.rfind("> " + command);
  if (start == std::string::npos) return {};
  const auto end = output.find("\n> ", start + 1);
  return output.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Finds the first quoted code of two groups of three digits and returns it without the space: "123
// 456" in quotes gives 123456. Empty when the step shows none.
std::string DemoScriptTest::shownCode(const std::string& step) {
  const auto digits = [](std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
  };
  // Adding to `at` rather than subtracting from the size keeps a step shorter than 9 characters
  // from wrapping around the unsigned length.
  for (std::size_t at = 0; at + 9 <= step.size(); ++at) {
    const std::string_view candidate(step.data() + at, 9);
    if (candidate[0] == '"' && candidate[4] == ' ' && candidate[8] == '"' && digits(candidate.substr(1, 3)) &&
        digits(candidate.substr(5, 3))) {
      return std::string(candidate.substr(1, 3)) + std::string(candidate.substr(5, 3));
    }
  }
  return {};
}

// Gives the parameters of each request to the search path, in the order the server lists them;
// repeated queries stay in, so callers that want distinct ones must filter.
std::vector<std::map<std::string, std::string>> DemoScriptTest::searches() {
  std::vector<std::map<std::string, std::string>> asked;
  for (const auto& request : kelo.search().requests()) {
    if (request.path == localkelo::SearchService::kSearchPath) {
      asked.push_back(localkelo::SearchService::queryParameters(request));
    }
  }
  return asked;
}

}  // namespace shelltest
