#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/DeviceDirectory.h"
#include "tests/app/shell/DemoScriptFixture.h"
#include "tests/support/FailingReads.h"

namespace shelltest {
namespace {

using keyvanttest::FailingReads;

constexpr const char* kVendorIdentifier = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
constexpr const char* kPushToken = "0a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f9";

// The app, with the analytics SDK, on a phone whose disk fails on reads of some of its files.
class FailingDiskTest : public DemoScriptTest {
 protected:
  FailingDiskTest() {
    bindAnalyticsSDK();
    deviceshell::ShellServers::prepareForSignIn(server());
  }

  const std::filesystem::path vendorIdentifier = platform::DeviceDirectory::appContainer() / "vendor-identifier";
  const std::filesystem::path pushToken =
      platform::DeviceDirectory::root() / "System" / "RemoteNotificationDeviceToken";
};

// The vendor identifier and the push token open, and their reads fail, as the app starts: it starts
// and says once that no token could be made, and writes over neither. Once the disk recovers, the
// next launch reads both: Asha signs in with the phone's kept token, and the analytics server hears the kept
// identifier.
TEST_F(FailingDiskTest, TheAppStartsKeepsTheFilesItCannotReadAndTheNextLaunchReadsThem) {
  ASSERT_TRUE(FailingReads::putAt(vendorIdentifier));
  ASSERT_TRUE(FailingReads::putAt(pushToken));
  std::optional<bool> keptThroughTheLaunch;
  alsoAfterEachStep([&](const std::string& step) {
    if (step != "wait" || keptThroughTheLaunch) return;
    keptThroughTheLaunch = FailingReads::stillAt(vendorIdentifier) && FailingReads::stillAt(pushToken);
    ASSERT_TRUE(platform::AtomicFile::write(vendorIdentifier, kVendorIdentifier));
    ASSERT_TRUE(platform::AtomicFile::write(pushToken, kPushToken));
  });

  const auto run = runRoad("wait\nalert OK\nwait\nrelaunch\ntap \"Sign in\"\nwait\n");

  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto firstLaunch = between(run.output, "wait", "alert OK");
  EXPECT_NE(firstLaunch.find("Button \"Sign in\""), std::string::npos) << run.output;
  EXPECT_NE(firstLaunch.find("Alert \"No Device Token Could Be Made.\""), std::string::npos) << run.output;
  EXPECT_EQ(between(run.output, "alert OK", "relaunch").find("No Device Token"), std::string::npos)
      << "said once: " << run.output;
  EXPECT_EQ(keptThroughTheLaunch, true) << "nothing written over either file";
  const auto nextLaunch = between(run.output, "relaunch");
  EXPECT_EQ(nextLaunch.find("No Device Token"), std::string::npos) << run.output;
  EXPECT_NE(nextLaunch.substr(nextLaunch.rfind("> wait")).find("PVTabBarController"), std::string::npos)
      << run.output;
  EXPECT_TRUE(server().devices().findOnPhone("1001", kPushToken)) << "registered with the kept token";
  const auto requests = kelo.analytics().requests();
  EXPECT_TRUE(std::any_of(requests.begin(), requests.end(),
                          [](const auto& request) { return request.header("uuid") == kVendorIdentifier; }))
      << "the kept identifier names the phone";
}

}  // namespace
}  // namespace shelltest
