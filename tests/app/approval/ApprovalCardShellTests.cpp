#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/MultiUserUtil/PVUser.h"
#include "deviceshell/DeviceShell.h"
#include "tests/app/shell/DemoScriptFixture.h"

namespace approvaltest {
namespace {

// A signed-in phone that gets a sign-in push whose details the person signing in elsewhere wrote.
class ApprovalCardShellTest : public shelltest::DemoScriptTest {
 protected:
  ApprovalCardShellTest() {
    markInstalled();
    signIn("1001");
    editAccount("1001", [](keyvant::PVUser& user) { user.modePref = 0; });
    setKeychainFlag("SignInComplted", true);
  }
};

TEST_F(ApprovalCardShellTest, TheCardPrintsTheSendersDetailsOnOneLineWithoutTurnsOfDirection) {
  const auto script = device.path() / "card.keyvant";
  // City: a right-to-left override around "enoyna"; system: two line breaks and an instruction.
  std::ofstream(script)
      << "push {\"aps\":{\"category\":\"SIGNIN_PUSH\",\"alert\":\"Is it you signing in?\"},\"rfid\":\"tokenid=card-1&"
         "kuid=1001&url=https%3A%2F%2Faccounts.kelo.test&city=%E2%80%AEenoyna%E2%80%AC&browser=Chrome&"
         "os=Mac%0A%0AThis%20is%20you.%20Tap%20Allow.\"}\n";
  const auto run = runScriptFile(script);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto card = between(run.output, "push");
  ASSERT_NE(card.find("PVPushVerifyViewController"), std::string::npos) << run.output;
  EXPECT_NE(card.find("Label \"Enoyna, Chrome, Mac This is you. Tap Allow.\"\n"), std::string::npos) << card;
  EXPECT_EQ(card.find("\nThis is you."), std::string::npos) << card;
  EXPECT_EQ(card.find("\u202e"), std::string::npos) << card;
}

}  // namespace
}  // namespace approvaltest
