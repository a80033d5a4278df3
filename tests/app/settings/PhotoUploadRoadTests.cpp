#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "tests/app/shell/DemoScriptFixture.h"

namespace settingstest::photoupload {
namespace {

using shelltest::DemoScriptTest;

constexpr const char* kPhotoPath = "/api/v1/user/self/photo";
// What a running change shows over what it covers.
constexpr const char* kOverlay = "Image loadMoreAnimation3 (animating)";
// The library's picture, as the photo screen shows it once it is the account's photo.
constexpr const char* kNewPhoto = "Image (unnamed 1x1)";
const std::string kLibrary = "tab Settings\ntap viewimageUser\ntap Edit\nrow \"Choose from library\"\nwait\n";

class PhotoUploadRoadFixture : public DemoScriptTest {
 protected:
  PhotoUploadRoadFixture() {
    deviceshell::ShellServers::prepareForSignIn(server());
    bindAnalyticsSDK();
  }

  static std::string photoPicked() { return "photo " + scriptPath("demo-photo.png").string() + "\n"; }

  std::size_t uploads() {
    const auto requests = kelo.accounts().requests();
    return static_cast<std::size_t>(std::ranges::count_if(
        requests, [](const auto& request) { return request.method == "PUT" && request.path == kPhotoPath; }));
  }
};

// Each road starts from Asha on home.
class PhotoUploadRoadTest : public PhotoUploadRoadFixture {
 protected:
  static void SetUpTestSuite() { preparePhone<PhotoUploadRoadFixture>(kAshaOnHomeCommands); }
  static void TearDownTestSuite() { forgetPreparedPhone(); }
};

// While the picture goes up the photo screen shows it does, on the screen it was chosen on and on
// the screen opened again: the photo is covered and Edit refused, and the server receives it once.
TEST_F(PhotoUploadRoadTest, TheScreenShowsItsUploadRunsUntilItEnds) {
  const auto run = runRoad(kLibrary + "accounts-server hold /photo\n" + photoPicked() +
                           "tap Close\ntap viewimageUser\naccounts-server release\nwait\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  for (const auto& step : {lastStep(run.output, "photo"), lastStep(run.output, "tap viewimageUser")}) {
    EXPECT_NE(step.find(kOverlay), std::string::npos) << step;
    EXPECT_NE(step.find("BarButton \"Edit\" (disabled)"), std::string::npos) << step;
  }
  const auto ended = lastStep(run.output, "wait");
  EXPECT_EQ(ended.find(kOverlay), std::string::npos) << ended;
  EXPECT_EQ(ended.find("(disabled)"), std::string::npos) << ended;
  EXPECT_NE(ended.find(kNewPhoto), std::string::npos) << ended;
  EXPECT_EQ(uploads(), 1u);
}

// How the photo server answers the upload, and what the person reads then.
struct UploadFailure {
  std::string name;
  // Before the picture is chosen.
  std::string before;
  std::optional<localkelo::Response> answer;
  // Said, and what must not be.
  std::string said;
  std::vector<std::string> unsaid;
};

void PrintTo(const UploadFailure& failure, std::ostream* out) { *out << failure.name; }

const std::string kSessionEnded = "Your session has expired. Please sign in again.";

const UploadFailure kFailures[] = {
    {"ServerFailure",
     "",
     localkelo::Response{500,
                         R"({"status_code":500,"errors":[{"code":"Z500","message":"Photos are resting"}]})",
                         "application/json",
                         {}},
     "Photos are resting",
     {"Bad response", kSessionEnded}},
    // Refused once while the session lives: the refusal is the upload's own failure.
    {"OneRefusal",
     "",
     localkelo::Response{401,
                         R"({"status_code":401,"errors":[{"code":"Z221","message":"Invalid OAuth token"}]})",
                         "application/json",
                         {}},
     "Invalid OAuth token",
     {"Bad response", kSessionEnded}},
    // Signed out on the server: the session's end is said as for any request, and only that.
    {"SessionEnded",
     "accounts-server sign-out 1001\n",
     std::nullopt,
     kSessionEnded,
     {"Bad response", "Invalid OAuth token"}},
};

class PhotoUploadFailureTable : public PhotoUploadRoadTest,
                                public ::testing::WithParamInterface<UploadFailure> {};

TEST_P(PhotoUploadFailureTable, IsSaidInTheServersWords) {
  const auto& failure = GetParam();
  if (failure.answer) kelo.accounts().answerNext("PUT", kPhotoPath, {*failure.answer});
  const auto run = runRoad(kLibrary + failure.before + photoPicked() + "wait\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto answered = between(run.output, "photo");
  EXPECT_NE(answered.find(failure.said), std::string::npos) << answered;
  for (const auto& unsaid : failure.unsaid) EXPECT_EQ(answered.find(unsaid), std::string::npos) << unsaid;
  EXPECT_EQ(answered.find(kNewPhoto), std::string::npos) << "a photo that did not go up is not shown";
}

INSTANTIATE_TEST_SUITE_P(Answers, PhotoUploadFailureTable, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace settingstest::photoupload
