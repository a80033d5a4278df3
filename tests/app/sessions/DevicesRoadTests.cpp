#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "tests/app/shell/DemoScriptFixture.h"

namespace sessionstest {
namespace {

constexpr const char* kDevicesPath = "/api/v1/account/self/user/self/device";

// Home > Devices as Asha Rao, signed in on a fresh phone that the device shell's servers know.
class DevicesRoadTest : public shelltest::DemoScriptTest {
 protected:
  DevicesRoadTest() {
    deviceshell::ShellServers::prepareForSignIn(server());
    bindAnalyticsSDK();
  }

  std::size_t requestsTo(const std::string& method, const std::string& path) {
    const auto requests = kelo.accounts().requests();
    return static_cast<std::size_t>(std::ranges::count_if(
        requests, [&](const auto& request) { return request.method == method && request.path == path; }));
  }
};

// With another device primary, this phone could take over: the delete button opens the choice of
// the new primary device, and a tap beside its card closes it without a request.
TEST_F(DevicesRoadTest, TheChoiceOfTheNewPrimaryDeviceClosesByATapBesideItsCard) {
  const auto run = runRoad(std::string(kAshaOnHomeCommands) +
                           "tap Devices\nwait\ntap coachMarkHint\nrow \"Asha's Tablet\"\ntap \"Make primary\"\n"
                           "tap OK\nwait\ntap buttonDeletePrimary\ntap-outside\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto choice = between(run.output, "tap buttonDeletePrimary", "tap-outside");
  EXPECT_NE(choice.find("PVSelectPrimaryViewController"), std::string::npos) << choice;
  const auto closed = between(run.output, "tap-outside");
  EXPECT_EQ(closed.find("PVSelectPrimaryViewController"), std::string::npos) << closed;
  EXPECT_NE(closed.find("PVDevicesViewController"), std::string::npos) << closed;
  EXPECT_EQ(requestsTo("POST", kDevicesPath + std::string("/delete")), 0u);
}

// Asha's primary phone is elsewhere: home's card says this phone is the secondary device, and of
// the candidates for the new primary, only this phone carries the mark of this phone.
TEST_F(DevicesRoadTest, ASecondaryPhoneIsMarkedAsItselfOnHomeAndAmongTheNewPrimarysCandidates) {
  const auto run = runRoad("phone-elsewhere 1001\ntap \"Sign in\"\nwait\ntap \"Share with my identity\"\nwait\n"
                           "tap coachMarkHint\ntap Devices\nwait\ntap coachMarkHint\ntap buttonDeletePrimary\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto home = between(run.output, "tap coachMarkHint", "tap Devices");
  EXPECT_NE(home.find("Label \"Multi-factor authentication (SECONDARY)\"\n"), std::string::npos) << home;
  const auto choice = run.output.substr(run.output.rfind("PVSelectPrimaryViewController"));
  const auto tablet = choice.find("Label \"Asha's Tablet\"");
  ASSERT_NE(tablet, std::string::npos) << choice;
  const auto phone = choice.substr(0, tablet);
  ASSERT_NE(phone.find("Label \"Test Phone\""), std::string::npos) << choice;
  EXPECT_NE(phone.find("Image current_device"), std::string::npos) << choice;
  EXPECT_EQ(choice.find("Image current_device", tablet), std::string::npos) << choice;
}

// Nine candidates for the new primary device: the card stops short of the screen's top and its
// list scrolls, so that its first and last rows take a finger and a tap beside it closes it.
TEST_F(DevicesRoadTest, TheChoiceAmongNineDevicesKeepsEveryRowAndTheSpaceBesideInReach) {
  std::string road =
      std::string(kAshaOnHomeCommands) +
      "tap Devices\nwait\ntap coachMarkHint\nrow \"Asha's Tablet\"\ntap \"Make primary\"\ntap OK\n"
      "wait\nback\n";
  for (int device = 1; device <= 8; ++device)
    road += "accounts-server add-device 1001 \"Desk " + std::to_string(device) + "\"\n";
  road += "tap Devices\nwait\ntap buttonDeletePrimary\nrow 0\ntap Cancel\nrow 8\ntap Cancel\ntap-outside\n";
  const auto run = runRoad(road);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto last = between(run.output, "row 8", "tap-outside");
  EXPECT_NE(last.find("Desk 8"), std::string::npos) << last;
  const auto closed = between(run.output, "tap-outside");
  EXPECT_EQ(closed.find("PVSelectPrimaryViewController"), std::string::npos) << closed;
  EXPECT_NE(closed.find("PVDevicesViewController"), std::string::npos) << closed;
  EXPECT_EQ(requestsTo("POST", kDevicesPath + std::string("/delete")), 0u);
}

}  // namespace
}  // namespace sessionstest
