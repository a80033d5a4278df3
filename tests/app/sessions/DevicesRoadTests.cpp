#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "localkelo/accounts/AccountsReplies.h"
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

struct ListFailure {
  const char* name;
  localkelo::Response answer;
  const char* why;
  // A message too long for a toast comes in an alert, answered first.
  const char* answerMessage;
};

void PrintTo(const ListFailure& failure, std::ostream* out) { *out << failure.name; }

class DevicesListFailureTest : public DevicesRoadTest, public ::testing::WithParamInterface<ListFailure> {};

// A list that cannot be loaded shows no card of a device and no delete button, but says what
// failed, and "Try again" asks again.
TEST_P(DevicesListFailureTest, SaysWhatFailedWithAWayToTryAgain) {
  const auto answer = GetParam().answer;
  kelo.accounts().handle("GET", kDevicesPath, [answer](const auto&) { return answer; });
  const auto run = runRoad(std::string(kAshaOnHomeCommands) + "tap Devices\nwait\n" + GetParam().answerMessage +
                           "tap \"Try again\"\nwait\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto failed = between(run.output, "tap Devices", "tap \"Try again\"");
  const auto shown = failed.substr(failed.rfind("PVDevicesViewController"));
  EXPECT_NE(shown.find("Label \"Your devices could not be loaded.\"\n      Label \"" + std::string(GetParam().why) +
                       "\"\n      Button \"Try again\""),
            std::string::npos)
      << shown;
  EXPECT_EQ(shown.find("buttonDeletePrimary"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("Primary device"), std::string::npos) << shown;
  const auto again = between(run.output, "tap \"Try again\"");
  EXPECT_NE(again.find("Button \"Try again\""), std::string::npos) << again;
  EXPECT_EQ(requestsTo("GET", kDevicesPath), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, DevicesListFailureTest,
    ::testing::Values(ListFailure{"Refused", localkelo::AccountsReplies::json(500, {{"status_code", 500}}),
                                  "Bad response", ""},
                      ListFailure{"NotJSON",
                                  {200, "<html>Service unavailable</html>", "text/html", {}},
                                  "The data couldn't be read because it isn't in the correct format.",
                                  "alert OK\n"}),
    [](const auto& info) { return std::string(info.param.name); });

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

}  // namespace
}  // namespace sessionstest
