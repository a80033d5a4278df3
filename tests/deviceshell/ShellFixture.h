#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "deviceshell/ShellOptions.h"
#include "tests/deviceshell/SampleApp.h"
#include "tests/support/PlatformFixture.h"

namespace shelltest {

// What one run of the shell printed and answered.
struct ShellRun {
  int status = -1;
  std::string output;
  std::string errors;
};

// Runs the device shell on the sample app, with the platform's process-wide state reset before
// and after.
class ShellFixture : public testsupport::PlatformFixture {
 protected:
  ShellFixture();
  ~ShellFixture() override;

  // Options that route no Kelo hosts, for runs that need no servers.
  static deviceshell::ShellOptions withoutServers();

  // `script` as the script file.
  ShellRun runScript(const std::string& script, deviceshell::ShellOptions options = withoutServers());
  // `input` as the lines a person types.
  ShellRun runInteractive(const std::string& input, deviceshell::ShellOptions options = withoutServers());

  // Where runScript writes the script.
  std::filesystem::path scriptPath() const { return device.path() / "script.txt"; }

  std::shared_ptr<SampleAppDelegate> app = std::make_shared<SampleAppDelegate>();

 private:
  ShellRun run(const deviceshell::ShellOptions& options, const std::string& input);
  static void resetPlatform();
};

}  // namespace shelltest
