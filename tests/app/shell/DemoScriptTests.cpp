#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/shell/DeviceShell.h"
#include "platform/ui/Window.h"
#include "tests/app/shell/AppShellFixture.h"

namespace shelltest {
namespace {

// The demo script, run by the device shell on a phone where account 1001 is signed in.
class DemoScriptTest : public AppShellFixture {
 protected:
  DemoScriptTest() {
    markInstalled();
    signIn("1001");
    editAccount("1001", [](keyvant::PVUser& user) { user.modePref = 0; });
    setKeychainFlag("SignInComplted", true);
  }

  struct Run {
    int status;
    std::string output;
    std::string errors;
  };

  Run runDemo() {
    platform::shell::ShellOptions options;
    options.deviceDirectory = device.path();
    options.serverRoutes.emplace();
    options.script = KEYVANT_DEMO_SCRIPT;
    platform::shell::InstalledApp installed{
        app, "Main", [delegate = app](const std::shared_ptr<platform::ui::Window>& window) {
          delegate->setWindow(window);
        }};
    std::istringstream noInput;
    std::ostringstream output;
    std::ostringstream errors;
    platform::shell::DeviceShell shell(options, installed, noInput, output, errors);
    const int status = shell.run();
    return {status, output.str(), errors.str()};
  }
};

TEST_F(DemoScriptTest, ShowsTheRequestOnceThenTheDeviceList) {
  const auto run = runDemo();
  ASSERT_EQ(run.status, platform::shell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto request = run.output.find("> push {\"aps\":{\"category\":\"SIGNIN_PUSH\"");
  const auto link = run.output.find("> open-url");
  ASSERT_NE(request, std::string::npos) << run.output;
  ASSERT_NE(link, std::string::npos) << run.output;
  const auto approval = run.output.substr(request, link - request);
  EXPECT_NE(approval.find("PVPushVerifyViewController"), std::string::npos) << approval;
  EXPECT_NE(approval.find("1001@kelo.test"), std::string::npos) << approval;
  EXPECT_NE(approval.find("Chennai, Chrome, Mac"), std::string::npos) << approval;

  const auto afterLink = run.output.substr(link);
  EXPECT_EQ(afterLink.find("PVPushVerifyViewController"), std::string::npos) << afterLink;
  EXPECT_NE(afterLink.find("PVTabBarController"), std::string::npos) << afterLink;

  EXPECT_TRUE(platform::UserDefaults::standard().boolForKey("showDevices"));
  const auto user = keyvant::PVUserHandler::shared()->getUser("1001");
  ASSERT_TRUE(user && user->notifications);
  EXPECT_EQ(user->notifications->size(), 1u);
}

}  // namespace
}  // namespace shelltest
