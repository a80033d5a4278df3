#include "deviceshell/DeviceShell.h"

#include <unistd.h>

#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/auth/OwnerCheckPrompt.h"
#include "platform/foundation/RunLoop.h"
#include "deviceshell/AppLauncher.h"
#include "deviceshell/CommandRunner.h"
#include "deviceshell/DeviceScreen.h"
#include "deviceshell/ExpandedNotification.h"
#include "deviceshell/MainLoopPump.h"
#include "deviceshell/ShellCommand.h"
#include "deviceshell/ShellDevice.h"
#include "deviceshell/ShellServers.h"
#include "platform/ui/Application.h"
#include "platform/ui/Environment.h"
#include "platform/ui/Window.h"
#include "platform/web/WebAuthenticationSession.h"

namespace deviceshell {

int DeviceShell::main(int argc, char** argv, const InstalledApp& app) {
  const std::string program = argc > 0 ? argv[0] : "shell";
  std::string error;
  auto options = ShellOptions::parse(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), error);
  if (!options) {
    std::cerr << program << ": " << error << "\n" << ShellOptions::usage(program) << "\n";
    return kCannotStart;
  }
  const bool interactive = !options->script && ::isatty(STDIN_FILENO) == 1;
  DeviceShell shell(std::move(*options), app, std::cin, std::cout, std::cerr);
  shell.setPrompting(interactive);
  return shell.run();
}

DeviceShell::DeviceShell(ShellOptions options, InstalledApp app, std::istream& input, std::ostream& output,
                         std::ostream& errors)
    : options_(std::move(options)), app_(std::move(app)), input_(input), output_(output), errors_(errors) {}

DeviceShell::~DeviceShell() = default;

int DeviceShell::run() {
  std::ifstream script;
  if (options_.script) {
    script.open(*options_.script);
    if (!script) {
      errors_ << "error: cannot read the script " << options_.script->string() << "\n";
      return kCannotStart;
    }
  }
  const ShellDevice device(options_.deviceDirectory);
  std::string error;
  const auto servers = ShellServers::connect(options_.serverRoutes, error);
  if (!servers) {
    errors_ << "error: " << error << "\n";
    return kCannotStart;
  }
  std::unique_ptr<ExpandedNotification> notification;
  if (options_.extension) notification = std::make_unique<ExpandedNotification>(*options_.extension);

  // The system's own hold on the window it made, whatever the app keeps.
  const auto window = AppLauncher::launch(app_);
  MainLoopPump::settle();
  const DeviceScreen screen(notification.get());
  CommandRunner runner(device.clock(), notification.get());
  output_ << screen.render() << std::flush;
  const int status = runCommands(options_.script ? script : input_, runner, screen);
  shutDown();
  return status;
}

int DeviceShell::runCommands(std::istream& commands, CommandRunner& runner, const DeviceScreen& screen) {
  const bool scripted = options_.script.has_value();
  std::string line;
  for (int lineNumber = 1;; ++lineNumber) {
    if (prompting_) output_ << "> " << std::flush;
    if (!std::getline(commands, line)) break;
    if (line.ends_with('\r')) line.pop_back();  // a script saved with CRLF line ends
    if (!ShellCommand::holdsCommand(line)) continue;
    if (scripted) output_ << "> " << line << "\n";
    std::string error;
    const auto command = ShellCommand::parse(line, error);
    if (command && command->kind == ShellCommand::Kind::quit) break;
    const auto result = command ? runner.run(*command) : platform::ui::ActionResult::failure(error);
    if (result) {
      output_ << screen.render() << std::flush;
    } else if (scripted) {
      errors_ << options_.script->string() << ":" << lineNumber << ": " << line << ": "
              << result.failureReason() << "\n";
      output_ << screen.render() << std::flush;
      return kStepFailed;
    } else {
      errors_ << "error: " << result.failureReason() << "\n";
    }
  }
  platform::ui::Application::shared().terminate();
  MainLoopPump::settle();
  return kSucceeded;
}

void DeviceShell::shutDown() {
  platform::auth::OwnerCheckPrompt::shared().reset();
  platform::web::WebAuthenticationSession::reset();
  platform::ui::Environment::reset();
  platform::RunLoop::main().discardPending();
}

}  // namespace deviceshell
