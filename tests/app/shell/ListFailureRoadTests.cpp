#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "localkelo/accounts/AccountsReplies.h"
#include "tests/app/shell/DemoScriptFixture.h"

namespace shelltest {
namespace {

// A screen of Asha Rao's whose list the accounts server gives, reached from her home.
struct ListScreen {
  const char* name;
  const char* road;
  const char* method;
  const char* path;
  // Fetches as the screen opens.
  std::size_t fetches;
  const char* whatFailed;
  // A text the list shows once it came.
  const char* listed;
  // The screen also tells the failure in a toast, which comes as an alert when too long for one.
  bool toasts;
};

struct FailedReply {
  const char* name;
  localkelo::Response reply;
  const char* why;
  // A toast of it would come as an alert.
  bool longerThanAToast;
};

const ListScreen kScreens[] = {
    {"Devices", "tap Devices\n", "GET", "/api/v1/account/self/user/self/device", 1,
     "Your devices could not be loaded.", "Label \"Primary device\"", true},
    {"RecoveryNumbers", "tab Settings\nrow Recovery\n", "GET", "/api/v1/account/self/user/self/mfamobile", 1,
     "Your recovery numbers could not be loaded.", "Label \"+91 98450 00001\"", false},
    {"Apps", "tab Apps\n", "POST", "/accounts/mobileapp/details", 2, "Your apps could not be loaded.",
     "Label \"Notes\"", false},
};

const FailedReply kReplies[] = {
    {"Refused", localkelo::AccountsReplies::json(500, {{"status_code", 500}}), "Bad response", false},
    // A phone whose clock is far off signs with a time the server refuses.
    {"StaleNonce", localkelo::AccountsReplies::errorList(403, "Z116", "Stale nonce"),
     "This phone's date and time are wrong", false},
    {"NotJSON",
     {200, "<html>Service unavailable</html>", "text/html", {}},
     "The data couldn't be read because it isn't in the correct format.",
     true},
};

using ListFailure = std::tuple<ListScreen, FailedReply>;

void PrintTo(const ListScreen& screen, std::ostream* out) { *out << screen.name; }
void PrintTo(const FailedReply& reply, std::ostream* out) { *out << reply.name; }

class ListFailureRoadTest : public DemoScriptTest, public ::testing::WithParamInterface<ListFailure> {
 protected:
  ListFailureRoadTest() {
    deviceshell::ShellServers::prepareForSignIn(server());
    bindAnalyticsSDK();
  }
};

// A list that could not be fetched never reads as an empty one: the screen says what failed and
// why, and "Try again" brings the list.
TEST_P(ListFailureRoadTest, SaysWhatFailedAndTryAgainBringsTheList) {
  const auto& [screen, failed] = GetParam();
  kelo.accounts().answerNext(screen.method, screen.path, std::vector(screen.fetches, failed.reply));
  const bool alerted = screen.toasts && failed.longerThanAToast;
  const auto run = runRoad(std::string(kAshaOnHomeCommands) + screen.road + "wait\n" +
                           (alerted ? "alert OK\n" : "") + "tap \"Try again\"\nwait\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto before = between(run.output, "wait", "tap \"Try again\"");
  const auto said = "Label \"" + std::string(screen.whatFailed) + "\"\n      Label \"" + failed.why +
                    "\"\n      Button \"Try again\"";
  EXPECT_NE(before.find(said), std::string::npos) << before;
  EXPECT_EQ(before.find(screen.listed), std::string::npos) << before;
  const auto tapped = between(run.output, "tap \"Try again\"");
  const auto after = tapped.substr(tapped.find('\n'));
  EXPECT_EQ(after.find("Try again"), std::string::npos) << after;
  EXPECT_NE(after.find(screen.listed), std::string::npos) << after;
  const auto requests = kelo.accounts().requests();
  EXPECT_EQ(static_cast<std::size_t>(std::ranges::count_if(requests, [&](const auto& request) {
              return request.method == screen.method && request.path == screen.path;
            })),
            screen.fetches + 1);
}

INSTANTIATE_TEST_SUITE_P(ScreensAndReplies, ListFailureRoadTest,
                         ::testing::Combine(::testing::ValuesIn(kScreens), ::testing::ValuesIn(kReplies)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace shelltest
