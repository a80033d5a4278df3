#include <gtest/gtest.h>

#include "app/MultiUserUtil/PVApps.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "tests/app/shell/DemoScriptFixture.h"

namespace shelltest {
namespace {

class FirstRunRoadTest : public DemoScriptTest {
 protected:
  FirstRunRoadTest() { deviceshell::ShellServers::prepareForSignIn(server()); }
};

TEST_F(FirstRunRoadTest, OnboardingGuestSignInAndTheAppsTab) {
  const auto run = runScript("demo-first-run.keyvant");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  // A page every four seconds of the phone's clock.
  EXPECT_NE(between(run.output, "screen", "clock").find("Go passwordless"), std::string::npos) << run.output;
  const auto turned = between(run.output, "clock +4", "tap \"Continue as guest\"");
  EXPECT_NE(turned.find("One app, all accounts"), std::string::npos) << turned;
  EXPECT_NE(turned.find("Codes for other services"), std::string::npos) << turned;

  EXPECT_NE(between(run.output, "tap Home", "tap \"Sign in\"").find("PVGuestSigninViewController"), std::string::npos);
  const auto signedIn = between(run.output, "tap \"Sign in\"", "tap Apps");
  EXPECT_NE(signedIn.find("PVTabBarController"), std::string::npos) << signedIn;
  EXPECT_NE(signedIn.find("asha@kelo.test"), std::string::npos) << signedIn;

  // The installed sample app is in the drawer, the others are tiles.
  const auto apps = between(run.output, "tap Apps", "wait");
  EXPECT_NE(apps.find("PVLauncherViewController"), std::string::npos) << apps;
  EXPECT_NE(apps.find("Label \"Desk\""), std::string::npos) << apps;
  const auto drawerAt = apps.find("PVAppSearchViewController");
  ASSERT_NE(drawerAt, std::string::npos) << apps;
  const auto drawer = apps.substr(drawerAt);
  EXPECT_NE(drawer.find("Label \"Mail\""), std::string::npos) << apps;
  EXPECT_EQ(drawer.find("Label \"Notes\""), std::string::npos) << apps;
  EXPECT_FALSE(requestsTo("/accounts/mobileapp/details").empty());

  EXPECT_NE(between(run.output, "tap Notes", "tap Install").find("PVAppDetailViewController"), std::string::npos);
  EXPECT_NE(between(run.output, "tap Install", "tap Close").find("opens https://apps.kelo.test/"), std::string::npos);
  EXPECT_NE(between(run.output, "tap Mail").find("opens kelomail://"), std::string::npos) << run.output;

  const auto account = keyvant::PVUserHandler::shared()->getCurrentUser();
  ASSERT_TRUE(account);
  ASSERT_EQ(account->installedApps.size(), 1u);
  EXPECT_EQ(account->installedApps.front()->redirectScheme, "kelomail");
}

}  // namespace
}  // namespace shelltest
