#include <gtest/gtest.h>
#include <sys/stat.h>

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

// Pipes where the keychain, the settings and the search kit's store go: each held the launch for
// good in its open. Each is set aside unopened, the launch reaches its screen, and the stores that
// take their places serve a sign-in, after which the search kit readies its own.
TEST_F(DamagedKeychainTest, PipesInTheStoresPlacesAreSetAsideAndTheAppStartsOnFreshStores) {
  const std::filesystem::path stores[] = {
      platform::DeviceDirectory::keychainDatabase(),
      platform::DeviceDirectory::preferences() / "Standard.sqlite",
      platform::DeviceDirectory::documents() / "KeloSearchKit_Model.sqlite"};
  for (const auto& store : stores) {
    std::filesystem::remove(store);
    ASSERT_EQ(::mkfifo(store.c_str(), 0600), 0) << store;
  }
  const auto script = device.path() / "sign-in.keyvant";
  std::ofstream(script) << "tap \"Sign in\"\nwait\n";

  const auto run = runScriptFile(script);

  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  EXPECT_NE(run.output.substr(0, run.output.find("> tap")).find("Button \"Sign in\""), std::string::npos)
      << run.output;
  EXPECT_NE(lastStep(run.output, "wait").find("asha@kelo.test"), std::string::npos) << run.output;
  for (const auto& store : stores) {
    EXPECT_TRUE(std::filesystem::is_fifo(store.string() + ".unreadable")) << store;
    EXPECT_TRUE(std::filesystem::is_regular_file(store)) << store;
  }
}

}  // namespace
}  // namespace shelltest
