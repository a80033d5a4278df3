/*
 * Runs one device shell inside the test process and hands back its exit status and what it
 * printed. A script goes in as a file and typed lines as an input stream; both ways end in run(),
 * which builds a fresh shell around in-memory streams. The constructor and destructor both reset
 * the platform's shared state, so neither an earlier test nor a later one meets this one's.
 */
#include "tests/deviceshell/ShellFixture.h"

#include <fstream>
#include <sstream>

#include "platform/auth/OwnerCheckPrompt.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/Console.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "deviceshell/DeviceShell.h"
#include "platform/ui/Environment.h"
#include "platform/web/WebAuthenticationSession.h"

namespace shelltest {

ShellFixture::ShellFixture() {
  resetPlatform();
  platform::Console::setSink([](std::string_view) {});
}

ShellFixture::~ShellFixture() {
  platform::Console::setSink(nullptr);
  resetPlatform();
}

deviceshell::ShellOptions ShellFixture::withoutServers() {
  deviceshell::ShellOptions options;
  // An engaged but empty list means no routes at all; left absent, it would stand for the embedded
  // servers.
  options.serverRoutes.emplace();
  return options;
}

ShellRun ShellFixture::runScript(const std::string& script, deviceshell::ShellOptions options) {
  options.script = scriptPath();
  // The temporary stream closes at the end of this statement, so the script is on disk before the
  // shell opens it.
  std::ofstream(*options.script) << script;
  return run(options, "");
}

ShellRun ShellFixture::runInteractive(const std::string& input, deviceshell::ShellOptions options) {
  return run(options, input);
}

ShellRun ShellFixture::run(const deviceshell::ShellOptions& options, const std::string& input) {
  std::istringstream typed(input);
  std::ostringstream output;
  std::ostringstream errors;
  deviceshell::InstalledApp installed{
      app, std::nullopt,
      [delegate = app](const std::shared_ptr<platform::ui::Window>& window) { delegate->window = window; }};
  deviceshell::DeviceShell shell(options, std::move(installed), typed, output, errors);
  const int status = shell.run();
  return {status, output.str(), errors.str()};
}

void ShellFixture::resetPlatform() {
  platform::ui::Environment::reset();
  platform::device::DeviceProfile::reset();
  platform::notifications::UserNotificationCenter::current().reset();
  platform::auth::OwnerCheckPrompt::shared().reset();
  platform::web::WebAuthenticationSession::reset();
}

}  // namespace shelltest
