#include <gtest/gtest.h>

#include <string>

#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "localkelo/accounts/SessionStore.h"
#include "tests/app/shell/DemoScriptFixture.h"

namespace sessionstest {
namespace {

// The sessions, devices and recovery demo on a fresh phone, against the sample accounts server.
class SessionsDemoTest : public shelltest::DemoScriptTest {
 protected:
  SessionsDemoTest() {
    deviceshell::ShellServers::prepareForSignIn(server());
    bindAnalyticsSDK();
  }
};

TEST_F(SessionsDemoTest, TheMapSignsASessionOutTheDevicesShowThePrimaryAndTheTextedCodeVerifiesARecoveryNumber) {
  const auto run = runScript("demo-sessions.keyvant");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  // The two located sessions get numbered pins; the strip opens on the first cards.
  const auto opened = between(run.output, "tap \"Active sessions\"", "tap \"Sign out\"");
  EXPECT_NE(opened.find("PVSessionsMapController"), std::string::npos) << run.output;
  for (const auto* shown : {"Label \"1\"", "Label \"2\"", "Label \"Desk\"", "Label \"Laptop\""}) {
    EXPECT_NE(opened.find(shown), std::string::npos) << shown << opened;
  }

  // The signed-out session's card and pin are gone, and so is the session at the server.
  const auto signedOut = between(run.output, "tap OK", "back");
  EXPECT_NE(signedOut.find("The session is signed out"), std::string::npos) << signedOut;
  EXPECT_EQ(signedOut.find("Label \"Desk\""), std::string::npos) << signedOut;
  EXPECT_EQ(signedOut.find("Label \"2\""), std::string::npos) << signedOut;
  EXPECT_NE(signedOut.find("Label \"Laptop\""), std::string::npos) << signedOut;
  EXPECT_FALSE(server().sessions().find(localkelo::ActiveSession::Kind::web, "", "demo-web-chennai"));
  EXPECT_TRUE(server().sessions().find(localkelo::ActiveSession::Kind::web, "", "demo-web-mumbai"));

  const auto devices = between(run.output, "tap Devices", "back");
  EXPECT_NE(devices.find("PVDevicesViewController"), std::string::npos) << devices;
  EXPECT_NE(devices.find("Label \"Primary device\""), std::string::npos) << devices;

  // Ravi's number, entered on his recovery overview, is verified with the code the server texted
  // it; the overview then offers only the passphrase.
  const auto texts = server().recoveryNumbers().outbox();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].number, "2015550123");
  const auto verified = server().recoveryNumbers().verified("1002");
  ASSERT_EQ(verified.size(), 1u);
  EXPECT_EQ(verified[0].mobile, "2015550123");
  EXPECT_EQ(verified[0].countryCode, "US");
  const auto typed = between(run.output, "texted-code", "tap buttonSubmit");
  std::string fields;
  for (const char digit : verified[0].sentCode) fields += std::string("TextField \"") + digit + "\"\n    ";
  EXPECT_NE(typed.find(fields.substr(0, fields.size() - 4)), std::string::npos) << typed;
  const auto overview = between(run.output, "tap buttonSubmit");
  EXPECT_NE(overview.find("Your backup mobile number is verified"), std::string::npos) << overview;
  EXPECT_EQ(overview.substr(overview.find("PVRecoveryViewController")).find("Backup mobile number"), std::string::npos)
      << overview;
}

}  // namespace
}  // namespace sessionstest
