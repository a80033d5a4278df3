#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "deviceshell/InstalledApp.h"
#include "deviceshell/ShellOptions.h"
#include "platform/ui/ActionResult.h"

namespace localkelo {
class AnalyticsService;
class ReplyHolds;
class SearchScript;
}  // namespace localkelo

namespace deviceshell {

class CommandRunner;
class DeviceScreen;
class ShellDevice;
class ShellInput;

// The phone's system around one app, driven from text: it launches the app on a device of its
// own, against the Kelo servers the options name, prints the screen, then carries out one command
// a line (see ShellCommand) from a script or the input, printing the screen after each, until
// `quit`, the end of the commands or a signal the Interruption caught. A malformed line or a
// failed step is reported and the shell goes on with the next line, except in a script, which
// stops there (with kBadInput or kStepFailed). Main thread only.
class DeviceShell {
 public:
  static constexpr int kSucceeded = 0;
  static constexpr int kStepFailed = 1;
  static constexpr int kCannotStart = 2;
  // Bad input, an option of the command line or a line of a script that is no command, ends the
  // shell with one status.
  static constexpr int kBadInput = kCannotStart;
  // Ended by a signal: this plus the signal's number, as a shell reports it.
  static constexpr int kInterruptedBase = 128;

  // The executable's main: the options from the command line, the commands from the script or
  // standard input (edited and remembered when it is a terminal), the screens to standard output
  // and the problems to standard error. Ctrl-C, SIGTERM and a closed terminal (SIGHUP) end it the way
  // `quit` does.
  static int main(int argc, char** argv, const InstalledApp& app);

  DeviceShell(ShellOptions options, InstalledApp app, ShellInput& input, std::ostream& output,
              std::ostream& errors);
  // The commands as lines of `input`, which never keeps the shell waiting.
  DeviceShell(ShellOptions options, InstalledApp app, std::istream& input, std::ostream& output,
              std::ostream& errors);
  ~DeviceShell();
  DeviceShell(const DeviceShell&) = delete;
  DeviceShell& operator=(const DeviceShell&) = delete;

  // Runs the app to the end of the commands. The exit status: kSucceeded, kStepFailed when a step
  // of a script failed, kBadInput when a line of it is no command, kCannotStart, or
  // kInterruptedBase plus the signal that ended it.
  int run();
  // What `search-server` scripts when the options route the app to servers the shell does not
  // run (a test's own); the caller keeps it alive while the shell runs.
  void scriptRoutedSearchServer(localkelo::SearchScript& script) { routedSearchScript_ = &script; }
  // The same for its callout requests.
  void scriptRoutedCalloutServer(localkelo::SearchScript& script) { routedCalloutScript_ = &script; }
  // The same for its widget-data requests.
  void scriptRoutedWidgetDataServer(localkelo::SearchScript& script) { routedWidgetDataScript_ = &script; }
  // The same for its service-data requests.
  void scriptRoutedServiceDataServer(localkelo::SearchScript& script) { routedServiceDataScript_ = &script; }
  // The same for the files its previews download.
  void scriptRoutedFileServer(localkelo::SearchScript& script) { routedFileScript_ = &script; }
  // What `analytics-server` asks of when the app reaches an analytics server the shell does not run.
  void scriptRoutedAnalyticsServer(localkelo::AnalyticsService& analytics) { routedAnalytics_ = &analytics; }
  // What `accounts-server hold` and `release` act on when the app reaches an accounts server the shell
  // does not run.
  void holdRoutedAccountsReplies(localkelo::ReplyHolds& holds) { routedAccountsHolds_ = &holds; }
  // Told, on the main thread, each step's line once the screen after it is printed (an empty one
  // for the screen the launch ends on): for a test that looks at every screen a road reaches.
  using StepObserver = std::function<void(const std::string& step)>;
  void observeEachStep(StepObserver observer) { stepObserver_ = std::move(observer); }

 private:
  void openSampleQRSignIn(CommandRunner& runner);
  int runCommands(ShellInput& commands, CommandRunner& runner, const DeviceScreen& screen);
  // Switches the phone off: the app, the system's sheets and prompts, and the work still queued.
  void shutDown();
  // Ends the app and launches it anew with `launchOptions`, on a phone moved onto a fresh
  // directory (a reinstall) or on the same one (a relaunch).
  platform::ui::ActionResult restart(ShellDevice& device, bool onFreshPhone,
                                     const nlohmann::json& launchOptions);

  const ShellOptions options_;
  InstalledApp app_;
  // The system's own hold on the window it made for the app, whatever the app keeps.
  std::shared_ptr<platform::ui::Window> window_;
  std::unique_ptr<ShellInput> ownedInput_;
  ShellInput& input_;
  std::ostream& output_;
  std::ostream& errors_;
  localkelo::SearchScript* routedSearchScript_ = nullptr;
  localkelo::SearchScript* routedCalloutScript_ = nullptr;
  localkelo::SearchScript* routedWidgetDataScript_ = nullptr;
  localkelo::SearchScript* routedServiceDataScript_ = nullptr;
  localkelo::SearchScript* routedFileScript_ = nullptr;
  localkelo::AnalyticsService* routedAnalytics_ = nullptr;
  localkelo::ReplyHolds* routedAccountsHolds_ = nullptr;
  StepObserver stepObserver_;
};

}  // namespace deviceshell
