/*
 * Drives the device shell with a script file, then checks both the text the shell printed and the
 * profile the server holds. The fixture's constructor prepares the server for sign-in before the
 * test body runs, so the script can begin at the sign-in button.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "tests/app/shell/DemoScriptFixture.h"

namespace profiletest {
namespace {

class ProfileShellTest : public shelltest::DemoScriptTest {
 protected:
  ProfileShellTest() { deviceshell::ShellServers::prepareForSignIn(server()); }
};

TEST_F(ProfileShellTest, TheSettingsTabsProfileFormSavesANickNameAndACountry) {
  const auto script = device.path() / "profile.keyvant";
  // Home's tour stands over the tabs until its hints are tapped away.
  std::ofstream(script) << "tap \"Sign in\"\nwait\ntap coachMarkHint\ntap coachMarkHint\n"
                           "tap Settings\ntap \"Edit profile\"\nwait\n"
                           "type fieldNickName \" the second\"\ntap fieldCountry\npick Germany\ntap Done\n"
                           "tap Save\nwait\n";
  const auto run = runScriptFile(script);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  EXPECT_NE(between(run.output, "tap fieldCountry", "pick").find("PickerRow 0 \"Germany\""),
            std::string::npos)
      << run.output;
  // The picker shows "Germany" while the server stores "DE". Accounts are searched by the typed
  // suffix because the name before it is not fixed here, and a count of exactly one also rules out
  // a second changed account.
  int saved = 0;
  for (const auto& kuid : server().accounts().kuids()) {
    const auto profile = server().accounts().profile(kuid);
    if (profile && profile->displayName.ends_with(" the second") && profile->country == "DE") ++saved;
  }
  EXPECT_EQ(saved, 1) << run.output;
}

}  // namespace
}  // namespace profiletest
