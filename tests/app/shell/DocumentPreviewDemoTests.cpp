#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <utility>

#include "deviceshell/DeviceShell.h"
#include "localkelo/search/SearchService.h"
#include "platform/foundation/DeviceDirectory.h"
#include "search_client/Callout/KSCalloutAPI.h"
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
  EXPECT_EQ(std::filesystem::file_size(platform::DeviceDirectory::temporaryDirectory() / "scan.pdf"),
            kScanBytes);

  const auto tooLarge = between(run.output.substr(run.output.find("> back")), kMailFile);
  EXPECT_NE(tooLarge.find("Label \"The file is too large to open here.\""), std::string::npos) << tooLarge;
  EXPECT_EQ(tooLarge.find("Button \"Retry\""), std::string::npos) << tooLarge;
  EXPECT_FALSE(std::filesystem::exists(platform::DeviceDirectory::temporaryDirectory() / "huge.pdf"));
}

}  // namespace
}  // namespace shelltest
