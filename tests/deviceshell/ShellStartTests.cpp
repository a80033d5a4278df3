/*
 * Starts the interactive shell on scripted input and compares its exit status, error text and
 * screen output. The failing starts point one option at an unusable path and expect kCannotStart
 * with an error that names the path. The help test succeeds and compares the whole output.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellCommand.h"
#include "tests/deviceshell/ShellFixture.h"

using deviceshell::DeviceShell;
namespace fs = std::filesystem;

namespace {

class ShellStart : public shelltest::ShellFixture {
 protected:
  // A plain file in the test's folder.
  fs::path aFile() const {
    // The unnamed stream closes at the end of its statement, so the text is on disk before the
    // path is returned. A second call rewrites the same file.
    const auto file = device.path() / "a-file";
    std::ofstream(file) << "not a folder";
    return file;
  }
};

TEST_F(ShellStart, ADeviceDirectoryThatCannotBeUsedStopsItWithOneLine) {
  // The second path has a plain file as its parent, so no folder can be made there.
  for (const auto& directory : {aFile(), aFile() / "phone"}) {
    SCOPED_TRACE(directory);
    auto options = withoutServers();
    options.deviceDirectory = directory;

    const auto run = runInteractive("quit\n", options);

    EXPECT_EQ(run.status, DeviceShell::kCannotStart);
    // The reason after the colon is left open; the newline count below still holds it to one line.
    EXPECT_TRUE(run.errors.starts_with("error: cannot use " + directory.string() + " as the device directory: "))
        << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_EQ(run.output, "");
    EXPECT_TRUE(app->events.empty()) << "the app never started";
  }
}

TEST_F(ShellStart, AnAuthorityThatCannotBeReadStopsIt) {
  const std::pair<fs::path, std::string> cases[] = {
      {device.path() / "missing.pem", "error: cannot read the certificate authority "},
      {aFile(), "error: no certificate authority can be read from "},
  };
  for (const auto& [authority, why] : cases) {
    auto options = withoutServers();
    options.certificateAuthority = authority;

    const auto run = runInteractive("quit\n", options);

    EXPECT_EQ(run.status, DeviceShell::kCannotStart);
    EXPECT_EQ(run.errors, why + authority.string() + "\n");
  }
}

TEST_F(ShellStart, HelpListsTheCommandsAndLeavesTheScreenAsItWas) {
  const auto run = runInteractive("help\nscreen\n");

  EXPECT_EQ(run.status, DeviceShell::kSucceeded) << run.errors;
  // Without the help text, find returns npos, firstScreen becomes the whole output and the
  // comparison fails.
  const auto firstScreen = run.output.substr(0, run.output.find(deviceshell::ShellCommand::help()));
  EXPECT_EQ(run.output, firstScreen + deviceshell::ShellCommand::help() + firstScreen);
}

}  // namespace
