#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>
#include <utility>

#include "deviceshell/DeviceShell.h"
#include "localkelo/search/SearchService.h"
#include "platform/foundation/DeviceDirectory.h"
#include "search_client/Callout/KSCalloutAPI.h"
#include "search_ui/Callouts/AccountDownloads.h"
#include "tests/app/shell/SampleSearchDemoFixture.h"

namespace shelltest {
namespace {

constexpr const char* kMailFile = "tap \"minutes-900000.html\"";
constexpr std::size_t kScanBytes = 9'000'000;

localkelo::Response servedFile(int status, const std::string& name) {
  localkelo::Response file{status, "", "application/pdf", {}};
  file.headers.emplace_back("Content-Disposition", "attachment; filename=\"" + name + "\"");
  return file;
}

// Asha's first mail of "report", whose first file the search server serves as each step before
// the tap on it asks.
class DocumentPreviewDemoTest : public SampleSearchDemoTest {
 protected:
  DocumentPreviewDemoTest() {
    alsoAfterEachStep([this](const std::string& step) {
      if (served.empty() || served.front().first != step) return;
      kelo.searchService().setNextAttachmentReply(std::move(served.front().second));
      served.pop_front();
    });
  }

  // After each step, in order, the reply of the next file asked for.
  std::deque<std::pair<std::string, localkelo::Response>> served;
};

// A file that cannot be fetched says so, and Retry fetches it again; a file larger than a parsed
// reply may be opens and can be shared; one past the bound for files says it is too large.
TEST_F(DocumentPreviewDemoTest, AFailedFileOffersRetryABigOneOpensAndOnePastTheBoundIsTooLarge) {
  auto scan = servedFile(200, "scan.pdf");
  scan.body.assign(kScanBytes, '%');
  auto huge = servedFile(200, "huge.pdf");
  huge.fillerBodyBytes = searchclient::KSCalloutAPI::kMaximumAttachmentBytes + 1;
  served = {
      {"row 0.0", servedFile(404, "scan.pdf")}, {kMailFile, std::move(scan)}, {"back", std::move(huge)}};
  const auto run = runRoad(std::string(kReportSearchedCommands) + "row 0.0\nwait\n" + kMailFile +
                           "\nwait\ntap Retry\nwait\nback\nwait\n" + kMailFile + "\nwait\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto failed = between(run.output, kMailFile, "tap Retry");
  for (const auto* shown : {"KSDocumentWebViewController", "Label \"The file could not be downloaded.\"",
                            "Button \"Retry\"", "BarButton \"Share\" (disabled)"}) {
    EXPECT_NE(failed.find(shown), std::string::npos) << shown << "\n" << failed;
  }
  const auto opened = between(run.output, "tap Retry", "back");
  EXPECT_EQ(opened.find("could not be downloaded"), std::string::npos) << opened;
  EXPECT_NE(opened.find("BarButton \"Share\"\n"), std::string::npos) << "sharing is on\n" << opened;
  EXPECT_EQ(std::filesystem::file_size(searchkit::AccountDownloads::folderOf(1001) / "scan.pdf"), kScanBytes);

  const auto tooLarge = between(run.output.substr(run.output.find("> back")), kMailFile);
  EXPECT_NE(tooLarge.find("Label \"The file is too large to open here.\""), std::string::npos) << tooLarge;
  EXPECT_EQ(tooLarge.find("Button \"Retry\""), std::string::npos) << tooLarge;
  EXPECT_FALSE(std::filesystem::exists(searchkit::AccountDownloads::folderOf(1001) / "huge.pdf"));
}

// Asha's mail file, and what the phone's temporary folder holds of it after the road: whether its
// screen showed it, and that nothing of it stays, however she left it, nor after the next start.
struct LeftFileCase {
  const char* name;
  // The steps from her first mail on.
  std::string steps;
  bool shown;
  // The notification extension runs beside the app, to meet the server's sign-out.
  bool withExtension = false;
};

// Her tablet made the primary device, so that this phone may sign out, and "report" searched.
const std::string kTabletMadePrimary =
    "tap Devices\nwait\ntap coachMarkHint\nrow \"Asha's Tablet\"\ntap \"Make primary\"\ntap OK\nwait\nback\n";
const std::string kReportSearchedFromHome = "tap Search\nwait\ntype searchQueryBar \"report\"\nreturn\nwait\n";
// Back from the preview, the mail and the results to home, then Settings' sign-out.
const std::string kBackHomeAndSignOut =
    "back\nback\ntap searchsdk-back\ntab Settings\nrow \"Sign out\"\ntap \"SIGN OUT\"\n";
// Back home; the server signs her out everywhere, and the extension meets it as she answers a
// sign-in from the notification. The clock moves on first: the extension counts its signatures'
// nonces from it.
const std::string kBackHomeAndSignedOutByTheServer =
    "back\nback\ntap searchsdk-back\nclock +5\nattempt 1001 push --token elsewhere --no-push\n"
    "accounts-server sign-out 1001\n"
    "push --extension {\"aps\": {\"alert\": {\"title\": \"Sign-in attempt\"}, \"category\": \"SIGNIN_PUSH\"}, "
    "\"rfid\": \"tokenid=elsewhere&kuid=1001&url=https%3A%2F%2Faccounts.kelo.test\"}\n"
    "tap Allow\nwait\n";

class FileLeftBehind : public DocumentPreviewDemoTest, public ::testing::WithParamInterface<LeftFileCase> {
 protected:
  // Every file of that name under the app's temporary folder, whoever's it is.
  static std::vector<std::filesystem::path> copiesOf(const std::string& name) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(platform::DeviceDirectory::temporaryDirectory())) {
      if (entry.path().filename() == name) found.push_back(entry.path());
    }
    return found;
  }
};

TEST_P(FileLeftBehind, WhatAnAccountOpenedGoesWithItsScreenOrItsSignOut) {
  const auto& row = GetParam();
  const std::string file = "minutes-900000.html";
  bool everKept = false;
  std::vector<std::filesystem::path> leftBeforeRelaunch;
  alsoAfterEachStep([&](const std::string& step) {
    if (step != "wait") return;
    leftBeforeRelaunch = copiesOf(file);
    everKept = everKept || !leftBeforeRelaunch.empty();
  });
  const auto road = device.path() / "road.keyvant";
  std::ofstream(road) << kAshaOnHomeCommands << kTabletMadePrimary << kReportSearchedFromHome << "row 0.0\nwait\n"
                      << row.steps << "relaunch\n";
  const auto run = runScriptFile(road, row.withExtension ? std::optional<std::filesystem::path>(KEYVANT_NOTIFICATION_EXTENSION)
                                                         : std::nullopt);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  EXPECT_EQ(everKept, row.shown) << run.output;
  EXPECT_EQ(leftBeforeRelaunch, std::vector<std::filesystem::path>{}) << run.output;
  EXPECT_EQ(copiesOf(file), std::vector<std::filesystem::path>{}) << "nor after a new start";
}

INSTANTIATE_TEST_SUITE_P(
    DocumentPreviewDemo, FileLeftBehind,
    ::testing::Values(LeftFileCase{"SignedOutInSettings", std::string(kMailFile) + "\nwait\n" + kBackHomeAndSignOut + "wait\n",
                                   true},
                      LeftFileCase{"ScreenClosedWhileItCame",
                                   "search-server files hold\n" + std::string(kMailFile) +
                                       "\nback\nsearch-server files release\nwait\n",
                                   false},
                      LeftFileCase{"SignedOutByTheServerAsTheExtensionMetIt",
                                   std::string(kMailFile) + "\nwait\n" + kBackHomeAndSignedOutByTheServer, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace shelltest
