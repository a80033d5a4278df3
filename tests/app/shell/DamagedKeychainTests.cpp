#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/DeviceDirectory.h"
#include "tests/app/shell/DemoScriptFixture.h"

namespace shelltest {
namespace {

// A phone whose keychain database was damaged, signing in through the device shell against the
// accounts server as the shell prepares it for a person.
class DamagedKeychainTest : public DemoScriptTest {
 protected:
  DamagedKeychainTest() { deviceshell::ShellServers::prepareForSignIn(server()); }
  ~DamagedKeychainTest() override { platform::Console::setSink({}); }
};

TEST_F(DamagedKeychainTest, TheDatabaseIsSetAsideAndSignInWorksAgain) {
  std::vector<std::string> console;
  platform::Console::setSink([&console](std::string_view line) { console.emplace_back(line); });
  const auto database = platform::DeviceDirectory::keychainDatabase();
  const std::string damaged(8192, '\x5a');
  ASSERT_TRUE(platform::AtomicFile::write(database, damaged));
  const auto script = device.path() / "sign-in.keyvant";
  std::ofstream(script) << "tap \"Sign in\"\nwait\n";

  const auto run = runScriptFile(script);

  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto signedIn = run.output.substr(run.output.rfind("> wait"));
  EXPECT_NE(signedIn.find("PVTabBarController"), std::string::npos) << run.output;
  EXPECT_NE(signedIn.find("asha@kelo.test"), std::string::npos) << signedIn;
  EXPECT_EQ(run.output.find("Push Notifications Disabled"), std::string::npos) << run.output;
  // The phone registered itself, beside Asha's tablet that signs in right after it.
  EXPECT_EQ(server().devices().devicesOf("1001").size(), 2U);
  const auto aside = database.string() + ".unreadable";
  EXPECT_EQ(platform::AtomicFile::read(aside, platform::AtomicFile::kDocumentBytes), damaged);
  EXPECT_EQ(std::count_if(console.begin(), console.end(),
                          [&](const std::string& line) {
                            return line.find("cannot be read; it is set aside as " + aside) !=
                                   std::string::npos;
                          }),
            1)
      << run.output;
}

}  // namespace
}  // namespace shelltest
