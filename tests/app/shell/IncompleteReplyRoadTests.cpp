#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "localkelo/accounts/AccountsReplies.h"
#include "localkelo/accounts/AccountsService.h"
#include "tests/app/shell/DemoScriptFixture.h"

namespace shelltest::incompletereply {
namespace {

constexpr const char* kUnreadable = "The data couldn't be read because it isn't in the correct format.";

std::string loadFailure(const std::string& whatFailed) {
  return "Label \"" + whatFailed + "\"\n      Label \"" + kUnreadable + "\"\n      Button \"Try again\"";
}

// The failure's words, too long for a toast.
const std::string kAlerted = std::string("Alert\n  Message \"") + kUnreadable + "\"";

// A screen of Asha's whose request is answered 200 by a well-formed reply that lacks what the
// screen shows, then holds it in another shape, then holds it empty.
struct IncompleteReplyScreen {
  const char* name;
  const char* method;
  const char* path;
  // What the reply carries.
  const char* member;
  nlohmann::json wrongType;
  nlohmann::json empty;
  // From Asha's home to the screen, until its answer.
  const char* open;
  // Requests the screen makes as it opens.
  std::size_t fetches;
  // What asks again once the failure was said.
  const char* again;
  // What a failure shows, and what it must not.
  std::vector<std::string> failed;
  std::vector<std::string> notOnFailure;
  // What the member that is there and empty shows, and what it must not.
  std::vector<std::string> emptyShows;
  std::vector<std::string> notWhenEmpty;
};

void PrintTo(const IncompleteReplyScreen& screen, std::ostream* out) { *out << screen.name; }

const std::string kNoFailureSaid = "could not be loaded";
const std::string kNumberKept = "TextField [phoneField] \"+1 9845012345\"";
const std::string kNameShown = "TextField [fieldFullName] \"";

const IncompleteReplyScreen kScreens[] = {
    {"Devices",
     "GET",
     "/api/v1/account/self/user/self/device",
     "device",
     {{"device_token", "dt-1"}},
     nlohmann::json::array(),
     "tap Devices\nwait\n",
     1,
     "alert OK\ntap \"Try again\"\nwait\n",
     {loadFailure("Your devices could not be loaded."), kAlerted},
     {"Label \"Primary device\"", "Other devices"},
     {"PVDevicesViewController"},
     {kNoFailureSaid, kUnreadable, "Label \"Test Phone\""}},
    {"Sessions",
     "GET",
     "/api/v1/account/self/user/self",
     "user",
     nlohmann::json::array({"web_sessions"}),
     {{"web_sessions", nlohmann::json::array()},
      {"tpapp_sessions", nlohmann::json::array()},
      {"kapp_sessions", nlohmann::json::array()}},
     "tap \"Active sessions\"\nwait\n",
     1,
     "tap \"Try again\"\nwait\n",
     {loadFailure("Your sessions could not be loaded.")},
     {"no_session", "Label \"Desk\""},
     {"no_session"},
     {kNoFailureSaid, kUnreadable, "Label \"Desk\""}},
    {"Apps",
     "POST",
     "/accounts/mobileapp/details",
     "mobileapps",
     {{"app_name", "Notes"}},
     nlohmann::json::array(),
     "tab Apps\nwait\n",
     2,
     "tap \"Try again\"\nwait\n",
     {loadFailure("Your apps could not be loaded.")},
     {"Label \"Notes\""},
     {"PVLauncherViewController"},
     {kNoFailureSaid, kUnreadable, "Label \"Notes\""}},
    {"RecoveryNumbers",
     "GET",
     "/api/v1/account/self/user/self/mfamobile",
     "mfamobile",
     nlohmann::json::array({"+91 98450 00001"}),
     nlohmann::json::array(),
     "tab Settings\nrow Recovery\nwait\n",
     1,
     "tap \"Try again\"\nwait\n",
     {loadFailure("Your recovery numbers could not be loaded.")},
     {"Label \"+91 98450 00001\""},
     {"Button \"Add number\""},
     {kNoFailureSaid, kUnreadable, "Button \"Delete\""}},
    // The server was asked for a new set of codes: a reply with none made is no list of codes.
    {"BackupCodes",
     "PUT",
     "/api/v1/account/self/user/self/backupcodes",
     "backupcodes",
     nlohmann::json::array({{{"recoveryCode", 12345}}}),
     nlohmann::json::array(),
     "tap \"Backup codes\"\nwait\n",
     1,
     "tap \"Try again\"\nwait\n",
     {loadFailure("Your backup codes could not be loaded.")},
     {"Keep these codes safe", "Button \"Share\"", "Row 0.0"},
     {loadFailure("Your backup codes could not be loaded.")},
     {"Keep these codes safe", "Button \"Share\"", "Row 0.0"}},
    // The number is pending without what its verification sends back.
    {"AddNumber",
     "POST",
     "/api/v1/account/self/user/self/mfamobile",
     "mfamobile",
     {{"encryptedMobile", "e-1"}, {"digest", 7}},
     nlohmann::json::object(),
     "tab Settings\nrow Recovery\nwait\ntap \"Add number\"\ntype phoneField \"9845012345\"\ntap \"Send "
     "code\"\nwait\n",
     1,
     "alert OK\ntap \"Send code\"\nwait\n",
     {kAlerted, "Label \"" + std::string(kUnreadable) + "\"", kNumberKept},
     {"PVBackupOTPViewController", "Enter the code"},
     {kAlerted, "Label \"" + std::string(kUnreadable) + "\"", kNumberKept},
     {"PVBackupOTPViewController", "Enter the code"}},
    // Asked again by leaving the form and opening it anew.
    {"EditProfile",
     "GET",
     "/api/v1/account/self/user/self/profile",
     "profile",
     {{"firstName", "Asha"}},
     nlohmann::json::array(),
     "tab Settings\ntap \"Edit profile\"\nwait\n",
     1,
     "alert OK\ntap Close\ntap \"Edit profile\"\nwait\n",
     {kAlerted, "PVEditProfileViewController"},
     {kNameShown},
     {kAlerted, "PVEditProfileViewController"},
     {kNameShown}},
};

class IncompleteReplyRoadTest : public DemoScriptTest,
                                public ::testing::WithParamInterface<IncompleteReplyScreen> {
 protected:
  IncompleteReplyRoadTest() {
    deviceshell::ShellServers::prepareForSignIn(server());
    bindAnalyticsSDK();
  }
  static void SetUpTestSuite() { preparePhone<IncompleteReplyRoadTest>(kAshaOnHomeCommands); }
  static void TearDownTestSuite() { forgetPreparedPhone(); }
};

// A well-formed reply without what the screen shows is a reply the phone could not read: said as
// the failure it is, with the way to ask again, never as an empty list or as nothing at all. What
// is there and empty is shown as none.
TEST_P(IncompleteReplyRoadTest, AReplyWithoutWhatTheScreenShowsIsSaidAsAFailure) {
  const auto& screen = GetParam();
  const auto replyWith = [&](const nlohmann::json& members) {
    return localkelo::AccountsReplies::resource(200, screen.member, members);
  };
  std::vector<localkelo::Response> replies(screen.fetches, replyWith(nlohmann::json::object()));
  replies.push_back(replyWith({{screen.member, screen.wrongType}}));
  replies.push_back(replyWith({{screen.member, screen.empty}}));
  kelo.accounts().answerNext(screen.method, screen.path, replies);

  const auto run = runRoad(std::string(screen.open) + "screen # missing\n" + screen.again +
                           "screen # wrong type\n" + screen.again + "screen # empty\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  for (const auto* failedStep : {"missing", "wrong type"}) {
    SCOPED_TRACE(failedStep);
    const auto shown = lastStep(run.output, std::string("screen # ") + failedStep);
    for (const auto& words : screen.failed)
      EXPECT_NE(shown.find(words), std::string::npos) << words << "\n" << shown;
    for (const auto& words : screen.notOnFailure)
      EXPECT_EQ(shown.find(words), std::string::npos) << words << "\n" << shown;
  }
  const auto empty = lastStep(run.output, "screen # empty");
  for (const auto& words : screen.emptyShows)
    EXPECT_NE(empty.find(words), std::string::npos) << words << "\n" << empty;
  for (const auto& words : screen.notWhenEmpty)
    EXPECT_EQ(empty.find(words), std::string::npos) << words << "\n" << empty;
  const auto requests = kelo.accounts().requests();
  EXPECT_EQ(static_cast<std::size_t>(std::ranges::count_if(requests,
                                                           [&](const auto& request) {
                                                             return request.method == screen.method &&
                                                                    request.path == screen.path;
                                                           })),
            screen.fetches + 2);
}

INSTANTIATE_TEST_SUITE_P(Screens, IncompleteReplyRoadTest, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace shelltest::incompletereply
