#include <gtest/gtest.h>

#include <string>

#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "localkelo/accounts/AccountsService.h"
#include "tests/app/shell/DemoScriptFixture.h"

namespace accountstest {
namespace {

// Asha Rao, Ravi Kumar and Mira Shah signed in on a fresh phone; Mira, who has no MFA mode, skipped
// the offer to go passwordless.
constexpr const char* kThreeSignedIn =
    "tap \"Sign in\"\nwait\ntap \"Share with my identity\"\nwait\n"
    "open-url kkvmdm://open?showscreen=switchaccounts\ntap Add\nwait\ntap \"Share with my identity\"\nwait\n"
    "open-url kkvmdm://open?showscreen=switchaccounts\ntap Add\nwait\ntap Skip\nwait\n"
    "tap \"Share with my identity\"\nwait\n";
constexpr const char* kMiraKuid = "1003";

class DrawerSetUpRoadTest : public shelltest::DemoScriptTest {
 protected:
  DrawerSetUpRoadTest() {
    deviceshell::ShellServers::prepareForSignIn(server());
    bindAnalyticsSDK();
  }
};

struct SetUpFromCard {
  const char* name;
  // Run before the drawer opens: who is current then.
  const char* before;
};

class DrawerSetUpRoads : public DrawerSetUpRoadTest, public ::testing::WithParamInterface<SetUpFromCard> {};

// The drawer card of an account without MFA takes its account through home's own set-up: the
// account is made current first, and the set-up turns MFA on for it.
TEST_P(DrawerSetUpRoads, TheCardsSetUpSetsMFAUpForItsAccount) {
  const auto run = runRoad(std::string(kThreeSignedIn) + GetParam().before +
                           "tap viewMultiAccount\nwait\n"
                           "tap \"Set up MFA\" in \"Mira Shah\"\nwait\n"
                           "tap \"Go passwordless\"\nowner-check allow\nwait\ntap \"Enable MFA\"\nwait\n");

  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto offered = between(run.output, "tap \"Set up MFA\" in \"Mira Shah\"", "tap \"Go passwordless\"");
  EXPECT_NE(offered.find("PVPWPrefController"), std::string::npos) << offered;
  EXPECT_NE(offered.find("Label \"Hello Mira Shah,\""), std::string::npos) << offered;
  EXPECT_EQ(offered.find("PVAuthHomeAccountsController"), std::string::npos) << offered;
  const auto home = between(run.output, "tap \"Enable MFA\"");
  EXPECT_NE(home.find("Label \"mira@kelo.test\""), std::string::npos) << home;
  EXPECT_EQ(home.find("Button \"Set up MFA\""), std::string::npos) << home;
  EXPECT_EQ(server().deviceState().security(kMiraKuid).modePref, 0);
  EXPECT_EQ(server().deviceState().security("1001").modePref, 1) << "Asha keeps scanning QR codes";
}

INSTANTIATE_TEST_SUITE_P(
    Cards, DrawerSetUpRoads,
    ::testing::Values(SetUpFromCard{"AnotherAccountsCard",
                                    "open-url kkvmdm://open?showscreen=switchaccounts\nrow \"Asha Rao\"\ntap OK\nwait\n"},
                      SetUpFromCard{"TheCurrentAccountsCard", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace accountstest
