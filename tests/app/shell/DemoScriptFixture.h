#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "deviceshell/InstalledApp.h"
#include "tests/app/shell/AppShellFixture.h"

namespace shelltest {

// A demo script of the scripts folder, run by the device shell against the local servers.
class DemoScriptTest : public AppShellFixture {
 protected:
  struct Run {
    int status;
    std::string output;
    std::string errors;
  };

  static std::filesystem::path scriptPath(const std::string& name);
  // `extension`, when given, is the notification extension the shell loads.
  Run runScript(const std::string& name, std::optional<std::filesystem::path> extension = std::nullopt) {
    return runScriptFile(scriptPath(name), std::move(extension));
  }
  Run runScriptFile(const std::filesystem::path& script,
                    std::optional<std::filesystem::path> extension = std::nullopt);
  // The fixture's app as the shell installs it; a reinstall makes a new one in its place.
  deviceshell::InstalledApp installedApp();
  // The analytics a relaunched app is made with; the recording one when none is set.
  std::shared_ptr<keyvant::AnalyticsFacade> relaunchAnalytics;

  // What the shell printed from the step that starts with `from` up to the one that starts with
  // `to` (or the end).
  static std::string between(const std::string& output, const std::string& from, const std::string& to = "");
};

}  // namespace shelltest
