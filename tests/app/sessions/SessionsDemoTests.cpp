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
  SessionsDemoTest() { deviceshell::ShellServers::prepareForSignIn(server()); }
};

TEST_F(SessionsDemoTest, TheMapSignsASessionOutAndTheDevicesShowThisPhoneAsPrimary) {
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

  const auto devices = between(run.output, "tap Devices");
  EXPECT_NE(devices.find("PVDevicesViewController"), std::string::npos) << devices;
  EXPECT_NE(devices.find("Label \"Primary device\""), std::string::npos) << devices;
}

}  // namespace
}  // namespace sessionstest
