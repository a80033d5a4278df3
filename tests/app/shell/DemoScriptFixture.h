#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "deviceshell/InstalledApp.h"
#include "deviceshell/ShellInput.h"
#include "deviceshell/ShellOptions.h"
#include "platform/searchindex/SearchableIndex.h"
#include "tests/app/shell/AppShellFixture.h"

namespace shelltest {

// A person at the shell's prompt: asked with what the shell printed so far, the next line to type,
// or none to end.
using Person = std::function<std::optional<std::string>(const std::string& shown)>;

// A demo script of the scripts folder, run by the device shell against the local servers.
class DemoScriptTest : public AppShellFixture {
 protected:
  // On the phone a suite prepared, while it keeps one (see preparePhone).
  DemoScriptTest();
  ~DemoScriptTest() override;

  // For a suite whose roads all start from one state: `road` is run once, from the app's first
  // launch on a fresh phone beside servers set up as `Fixture` sets them up, and what it left is
  // kept: the phone's folder, what the servers learnt (as the shell's embedded servers keep it, and
  // whose turn it is to sign in next), the phone's search and its clock. Until forgetPreparedPhone,
  // each test starts on a copy of that phone, its servers knowing what was kept before the fixture
  // sets them up (the order the shell's servers start in); its road then starts the app afresh, as
  // a new process would. From the suite's SetUpTestSuite, and forgetPreparedPhone from its
  // TearDownTestSuite.
  template <class Fixture>
  static void preparePhone(const std::string& road) {
    struct Preparing : Fixture {
      void TestBody() override {}
    };
    Preparing().keepPhoneAfter(road);
  }
  static void forgetPreparedPhone();
  // This test's phone, its folder, replaced by a copy of the phone kept in `phone`.
  void takeCopyOf(const std::filesystem::path& phone);

  // The app as the phone runs it: its analytics calls bound to the analytics SDK, started afresh
  // and forgotten again after the test; `facade` makes the binding when the host sets the SDK up
  // its own way.
  using AnalyticsBinding = std::function<std::shared_ptr<keyvant::AnalyticsFacade>()>;
  void bindAnalyticsSDK(AnalyticsBinding facade = {});
  struct Run {
    int status;
    std::string output;
    std::string errors;
  };

  // The commands that sign Asha in and close home's tour.
  static constexpr const char* kAshaOnHomeCommands =
      "tap \"Sign in\"\nwait\ntap \"Share with my identity\"\nwait\ntap coachMarkHint\ntap coachMarkHint\n";
  // The commands that sign Asha in and close home's tour, then open the search and search "report".
  static constexpr const char* kReportSearchedCommands =
      "tap \"Sign in\"\nwait\ntap \"Share with my identity\"\nwait\ntap coachMarkHint\ntap coachMarkHint\n"
      "tap Search\nwait\ntype searchQueryBar \"report\"\nreturn\nwait\n";

  static std::filesystem::path scriptPath(const std::string& name);
  // `extension`, when given, is the notification extension the shell loads.
  Run runScript(const std::string& name, std::optional<std::filesystem::path> extension = std::nullopt) {
    return runScriptFile(scriptPath(name), std::move(extension));
  }
  Run runScriptFile(const std::filesystem::path& script,
                    std::optional<std::filesystem::path> extension = std::nullopt);
  // `commands`, one a line, as a script of the test's own.
  Run runRoad(const std::string& commands);
  // `commands`, one a line, typed at the shell's prompt as a person does, against the test's
  // servers: each shows after "> " as a script's step does, and one that fails says why on the next
  // line ("error: ...") where the screen would show, and the shell goes on where a script would stop.
  // As at a terminal, the shell first opens its sample QR sign-in.
  Run typeAtShell(const std::string& commands);
  // A person at the shell's prompt, as above, who reads the screen before each line.
  Run typeAtShell(Person person);
  // `person` at the shell's prompt, as above, on the phone kept in `phone`, the app started afresh
  // as a new process would be, against the test's servers; `extension`, when given, is the
  // notification extension the shell loads.
  Run typeAtShellOf(const std::filesystem::path& phone, Person person,
                    std::optional<std::filesystem::path> extension = std::nullopt);
  // `commands` on the phone kept in `deviceDirectory`, the app started afresh as a new process
  // would be, against the servers the shell embeds, which keep their state in that directory too:
  // a phone prepared once is copied for each road that starts from it. `extension`, when given, is
  // the notification extension the shell loads.
  Run runOnKeptPhone(const std::filesystem::path& deviceDirectory, const std::string& commands,
                     std::optional<std::filesystem::path> extension = std::nullopt);
  // Run after each step of the scripts this test runs, once the step's screen is looked at, with
  // the step's line (empty for the launch).
  using StepCheck = std::function<void(const std::string& step)>;
  void alsoAfterEachStep(StepCheck check) { afterEachStep_ = std::move(check); }
  // The fixture's app as the shell installs it; a reinstall makes a new one in its place.
  deviceshell::InstalledApp installedApp();

  // What the shell printed from the step that starts with `from` up to the one that starts with
  // `to` (or the end).
  static std::string between(const std::string& output, const std::string& from, const std::string& to = "");
  // What the shell printed for the last step that starts with `command`, up to the next step.
  static std::string lastStep(const std::string& output, const std::string& command);
  // The six-digit code a TOTP sheet shows in `step`, as two groups of three digits; empty when it
  // shows none.
  static std::string shownCode(const std::string& step);
  // Each search the search server was asked, in order: its parameters as the server reads them.
  std::vector<std::map<std::string, std::string>> searches();

 private:
  void keepPhoneAfter(const std::string& road);

  // A new app delegate, with the analytics the test chose.
  std::shared_ptr<keyvant::AppDelegate> freshApp();
  // The script by the shell, each step's screen looked at as a person meets it; `routed`: against
  // the test's servers.
  // `typed`: the person typing commands at its prompt, when there is no script.
  Run runShell(deviceshell::ShellOptions options, bool routed, const std::string& scriptName,
               Person typed = {});

  struct PreparedPhone {
    std::filesystem::path folder;
    std::vector<platform::searchindex::SearchableItem> search;
    std::int64_t clockMilliseconds;
    std::size_t signInTurnsTaken;
  };
  static inline std::optional<PreparedPhone> prepared_;

  bool boundToSDK_ = false;
  StepCheck afterEachStep_;
  AnalyticsBinding binding_;
};

}  // namespace shelltest
