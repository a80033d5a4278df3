#include "deviceshell/DeviceShell.h"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "deviceshell/AppLauncher.h"
#include "deviceshell/CommandRunner.h"
#include "deviceshell/DescriptorInput.h"
#include "deviceshell/DeviceScreen.h"
#include "deviceshell/EchoedText.h"
#include "deviceshell/ExpandedNotification.h"
#include "deviceshell/Interruption.h"
#include "deviceshell/MainLoopPump.h"
#include "deviceshell/ShellCommand.h"
#include "deviceshell/ShellDevice.h"
#include "deviceshell/ShellServers.h"
#include "deviceshell/StreamInput.h"
#include "deviceshell/SystemHandOffs.h"
#include "deviceshell/TerminalInput.h"
#include "platform/auth/OwnerCheckPrompt.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/DeviceDirectory.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Environment.h"
#include "platform/ui/Window.h"
#include "platform/web/WebAuthenticationSession.h"

namespace deviceshell {

namespace {

constexpr const char* kConsolePrefix = "console: ";
// How long the phone takes to end the app and start it again.
constexpr std::chrono::seconds kRelaunchTime{1};
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Long enough for a message that names a file of the phone's and where it was set aside.
constexpr std::size_t kWarningLimit = 1000;

// The line editor wants a terminal at both ends: it draws the line being edited where the screens
// go. With the screens piped elsewhere (to a log, say), the terminal's own line discipline edits.
std::unique_ptr<ShellInput> standardInput() {
  if (::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1) return std::make_unique<TerminalInput>();
  return std::make_unique<DescriptorInput>(STDIN_FILENO);
}

}  // namespace

int DeviceShell::main(int argc, char** argv, const InstalledApp& app) {
  const std::string program = argc > 0 ? argv[0] : "shell";
  std::string error;
  auto options = ShellOptions::parse(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), error);
  if (!options) {
    std::cerr << program << ": " << EchoedText::of(error) << "\n" << ShellOptions::usage(program) << "\n";
    return kBadInput;
  }
  if (options->helpWanted) {
    std::cout << ShellOptions::help(program) << ShellCommand::help();
    return kSucceeded;
  }
  const Interruption interruption;
  const auto input = options->script ? nullptr : standardInput();
  StreamInput noInput(std::cin);
  // The device's console, told apart from the screens and from the shell's own messages.
  platform::Console::setSink(
      [](std::string_view line) { std::cerr << (kConsolePrefix + std::string(line) + "\n"); });
  DeviceShell shell(std::move(*options), app, input ? *input : noInput, std::cout, std::cerr);
  const int status = shell.run();
  platform::Console::setSink(nullptr);
  return status;
}

DeviceShell::DeviceShell(ShellOptions options, InstalledApp app, ShellInput& input, std::ostream& output,
                         std::ostream& errors)
    : options_(std::move(options)), app_(std::move(app)), input_(input), output_(output), errors_(errors) {}

DeviceShell::DeviceShell(ShellOptions options, InstalledApp app, std::istream& input, std::ostream& output,
                         std::ostream& errors)
    : options_(std::move(options)),
      app_(std::move(app)),
      ownedInput_(std::make_unique<StreamInput>(input)),
      input_(*ownedInput_),
      output_(output),
      errors_(errors) {}

DeviceShell::~DeviceShell() = default;

int DeviceShell::run() {
  std::ifstream script;
  if (options_.script) {
    script.open(*options_.script);
    // A folder opens, and fails at its first read.
    if (script) script.peek();
    if (!script.is_open() || script.bad()) {
      errors_ << "error: cannot read the script " << options_.script->string() << "\n";
      return kCannotStart;
    }
  }
  std::string error;
  const auto device = ShellDevice::open(options_.deviceDirectory, error);
  if (!device) {
    errors_ << "error: " << error << "\n";
    return kCannotStart;
  }
  const auto servers = ShellServers::connect(options_, platform::DeviceDirectory::root(), error);
  if (!servers) {
    errors_ << "error: " << error << "\n";
    return kCannotStart;
  }
  // Not the console's alone: the phone's accounts are unknown to a server that started afresh.
  for (const auto& unread : servers->unreadableStates())
    errors_ << "warning: " << EchoedText::of(unread, kWarningLimit) << "\n";
  std::unique_ptr<ExpandedNotification> notification;
  if (options_.extension) {
    notification = ExpandedNotification::open(*options_.extension, error);
    if (!notification) {
      errors_ << "error: " << EchoedText::of(error) << "\n";
      return kCannotStart;
    }
  }

  window_ = AppLauncher::launch(app_, nlohmann::json::object());
  if (!MainLoopPump::settle() && Interruption::signal() == 0) {
    errors_ << "error: the app was still busy " << MainLoopPump::kSettleLimit.count()
            << " s after its launch\n";
  }
  const DeviceScreen screen(notification.get());
  CommandRunner runner(
      device->clock(), notification.get(),
      [this, &device] { return restart(*device, true, nlohmann::json::object()); },
      [this, &device](const nlohmann::json& launchOptions) {
        return restart(*device, false, launchOptions);
      });
  runner.setSearchScript(servers->searchScript() ? servers->searchScript() : routedSearchScript_);
  runner.setCalloutScript(servers->calloutScript() ? servers->calloutScript() : routedCalloutScript_);
  runner.setWidgetDataScript(servers->widgetDataScript() ? servers->widgetDataScript()
                                                         : routedWidgetDataScript_);
  runner.setServiceDataScript(servers->serviceDataScript() ? servers->serviceDataScript()
                                                           : routedServiceDataScript_);
  runner.setFileScript(servers->fileScript() ? servers->fileScript() : routedFileScript_);
  runner.setAnalyticsService(servers->analyticsService() ? servers->analyticsService() : routedAnalytics_);
  runner.setAccountsHolds(servers->accountsHolds() ? servers->accountsHolds() : routedAccountsHolds_);
  output_ << screen.render() << std::flush;
  if (stepObserver_) stepObserver_("");
  if (!options_.script) openSampleQRSignIn(runner);
  StreamInput scriptInput(script);
  const int status = runCommands(options_.script ? scriptInput : input_, runner, screen);
  shutDown();
  window_.reset();
  return status;
}

void DeviceShell::openSampleQRSignIn(CommandRunner& runner) {
  // A QR sign-in waiting on the sample server, so a person can scan its text from home by hand.
  std::string error;
  const auto command = ShellCommand::parse("attempt 1001 qr --no-push", error);
  if (command) runner.run(*command);
}

int DeviceShell::runCommands(ShellInput& commands, CommandRunner& runner, const DeviceScreen& screen) {
  const bool scripted = options_.script.has_value();
  for (int lineNumber = 1; Interruption::signal() == 0; ++lineNumber) {
    auto line = commands.readLine();
    if (!line) break;
    if (line->ends_with('\r')) line->pop_back();  // a script saved with CRLF line ends
    // Some editors begin a UTF-8 text with a byte-order mark; it is no part of the first command.
    if (lineNumber == 1 && line->starts_with(kByteOrderMark)) line->erase(0, kByteOrderMark.size());
    if (!ShellCommand::holdsCommand(*line)) continue;
    if (scripted) output_ << "> " << *line << "\n";
    std::string error;
    auto command = ShellCommand::parse(*line, error);
    // A script names its pictures beside itself.
    if (scripted && command && command->kind == ShellCommand::Kind::photo &&
        std::filesystem::path(command->argument).is_relative()) {
      command->argument = (options_.script->parent_path() / command->argument).string();
    }
    if (command && command->kind == ShellCommand::Kind::quit) break;
    if (command && command->kind == ShellCommand::Kind::help) {
      output_ << ShellCommand::help() << std::flush;
      continue;
    }
    const SystemHandOffs handOffs;
    const auto result = command ? runner.run(*command) : platform::ui::ActionResult::failure(error);
    // A signal cut the step short: the shell ends as it does between two steps.
    if (Interruption::signal() != 0) break;
    // What the app handed the system leaves the app, so the person is shown it.
    handOffs.write(output_);
    if (result) {
      output_ << screen.render() << std::flush;
      if (stepObserver_) stepObserver_(*line);
    } else if (scripted) {
      errors_ << options_.script->string() << ":" << lineNumber << ": " << EchoedText::of(*line) << ": "
              << EchoedText::of(result.failureReason()) << "\n";
      output_ << screen.render() << std::flush;
      if (stepObserver_) stepObserver_(*line);
      return command ? kStepFailed : kBadInput;
    } else {
      errors_ << "error: " << EchoedText::of(result.failureReason()) << "\n";
    }
  }
  // What the app does on its way out runs; a reply a server holds on purpose is not waited for, and
  // the requests still in flight end with the process.
  platform::ui::Application::shared().terminate();
  runner.settle(MainLoopPump::kSettleLimit);
  return Interruption::signal() != 0 ? kInterruptedBase + Interruption::signal() : kSucceeded;
}

platform::ui::ActionResult DeviceShell::restart(ShellDevice& device, bool onFreshPhone,
                                                const nlohmann::json& launchOptions) {
  if (!app_.reinstall) {
    return platform::ui::ActionResult::failure(onFreshPhone ? "this app cannot be reinstalled"
                                                            : "this app cannot be started again");
  }
  platform::ui::Application::shared().terminate();
  MainLoopPump::settle();
  shutDown();
  window_.reset();
  if (onFreshPhone) device.moveToFreshDirectory();
  // A start takes its time on a phone: the new process never signs in the old one's millisecond.
  if (!onFreshPhone) device.clock().advance(kRelaunchTime);
  app_ = app_.reinstall();
  window_ = AppLauncher::launch(app_, launchOptions);
  return platform::ui::ActionResult::success();
}

void DeviceShell::shutDown() {
  platform::auth::OwnerCheckPrompt::shared().reset();
  platform::web::WebAuthenticationSession::reset();
  platform::ui::Environment::reset();
  platform::RunLoop::main().discardPending();
}

}  // namespace deviceshell
