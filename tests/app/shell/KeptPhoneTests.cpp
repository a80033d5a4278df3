#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/AppDelegate.h"
#include "deviceshell/DeviceShell.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/ui/Window.h"
#include "tests/app/shell/AppShellFixture.h"

namespace shelltest {
namespace {

// The device shell with its embedded servers on a phone kept in one device directory from one run
// to the next, as `--device DIR` keeps it.
class KeptPhoneTest : public AppShellFixture {
 protected:
  struct Run {
    int status;
    std::string output;
    std::string errors;
  };

  Run runShell(const std::string& commands) {
    const auto script = device.path().parent_path() / (device.path().filename().string() + ".keyvant");
    std::ofstream(script) << commands;
    deviceshell::ShellOptions options;
    options.deviceDirectory = device.path();
    options.script = script;
    // Each run launches the app afresh, as a new process would.
    auto delegate = std::make_shared<keyvant::AppDelegate>(analytics);
    deviceshell::InstalledApp installed{
        delegate, "Main",
        [delegate](const std::shared_ptr<platform::ui::Window>& window) { delegate->setWindow(window); }};
    std::istringstream noInput;
    std::ostringstream output;
    std::ostringstream errors;
    deviceshell::DeviceShell shell(options, installed, noInput, output, errors);
    const int status = shell.run();
    std::filesystem::remove(script);
    return {status, output.str(), errors.str()};
  }

  // What the embedded accounts server kept of the account.
  nlohmann::json keptAccount(const std::string& kuid) const {
    const auto text = platform::AtomicFile::read(device.path() / "KeloServers" / "accounts.json");
    if (!text) return nullptr;
    const auto state = nlohmann::json::parse(*text);
    for (const auto& account : state.at("accounts")) {
      if (account.at("kuid") == kuid) return account;
    }
    return nullptr;
  }
};

TEST_F(KeptPhoneTest, TheSecondRunsServersStillKnowTheAccountItsTokensAndThePhone) {
  const auto first = runShell("tap \"Sign in\"\nwait\n");
  ASSERT_EQ(first.status, deviceshell::DeviceShell::kSucceeded) << first.errors << first.output;
  ASSERT_NE(first.output.rfind("asha@kelo.test"), std::string::npos) << first.output;
  const auto afterFirst = keptAccount("1001");
  ASSERT_TRUE(afterFirst.is_object());
  // The phone, and Asha's tablet, which signs in right after it.
  ASSERT_EQ(afterFirst.at("devices").size(), 2U) << afterFirst.dump(2);
  EXPECT_FALSE(afterFirst.at("refreshTokens").empty());

  const auto second = runShell("wait\n");

  ASSERT_EQ(second.status, deviceshell::DeviceShell::kSucceeded) << second.errors << second.output;
  const auto lastScreen = second.output.substr(second.output.rfind("> wait"));
  EXPECT_NE(lastScreen.find("PVTabBarController"), std::string::npos) << second.output;
  EXPECT_NE(lastScreen.find("asha@kelo.test"), std::string::npos) << second.output;
  const auto afterSecond = keptAccount("1001");
  ASSERT_TRUE(afterSecond.is_object());
  EXPECT_EQ(afterSecond.at("devices"), afterFirst.at("devices"));
  EXPECT_EQ(afterSecond.at("refreshTokens"), afterFirst.at("refreshTokens"));
}

}  // namespace
}  // namespace shelltest
