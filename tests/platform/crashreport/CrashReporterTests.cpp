/*
 * Checks what becomes of crash reports once they are on disk: how the store lists, trims and
 * deletes them, how it treats links, how a report is turned into text and a diagnosis, and how a
 * send passes reports through a chain of filters. The tests put hand-made JSON files into the
 * store directory and then use the reporter, which is one object for the whole process. The
 * fixture therefore resets it after each test, and a delete behavior set in a test lasts until it
 * is changed or reset.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/crashreport/AppleFormatFilter.h"
#include "platform/crashreport/CrashDoctor.h"
#include "platform/crashreport/CrashInstallation.h"
#include "platform/crashreport/CrashReporter.h"
#include "tests/support/PlatformFixture.h"

namespace {

using platform::crashreport::AppleFormatFilter;
using platform::crashreport::AppleReportStyle;
using platform::crashreport::CrashDoctor;
using platform::crashreport::CrashReporter;
using platform::crashreport::CrashReportFilter;

// A null error leaves "crash" out altogether, which gives the tests a report with nothing to
// diagnose.
nlohmann::json reportWithError(nlohmann::json error, int major = 3) {
  // The doubled braces matter: {"major", major} alone would become an array, not an object.
  nlohmann::json report = {{"report", {{"version", {{"major", major}}}, {"process_name", "Pad"}}}};
  if (!error.is_null()) report["crash"] = {{"error", std::move(error)}};
  return report;
}

// The id is given only by the file name; the JSON itself carries none.
void store(std::int64_t id, const nlohmann::json& report) {
  std::filesystem::create_directories(CrashReporter::storeDirectory());
  std::ofstream(CrashReporter::storeDirectory() / (std::to_string(id) + ".json")) << report.dump();
}

// Counts what passes through it, and completes or not.
class CountingStage : public CrashReportFilter {
 public:
  explicit CountingStage(bool completes) : completes_(completes) {}
  // Completes before returning, so the outcome of a send can be checked on the next line. A stage
  // that does not complete still hands on the reports and gives no error.
  void filterReports(const std::vector<nlohmann::json>& reports, Completion onCompletion) override {
    // Overwritten by each call, not added up.
    seen = reports.size();
    onCompletion(reports, completes_, std::nullopt);
  }
  std::size_t seen = 0;

 private:
  bool completes_;
};

class TestInstallation : public platform::crashreport::CrashInstallation {
 public:
  TestInstallation() : CrashInstallation({"url"}) {}
  std::string url;
  std::vector<std::shared_ptr<CrashReportFilter>> stages;

 protected:
  // An empty string counts as a missing property, which is how the first send below is held back.
  std::string requiredProperty(const std::string& name) const override { return name == "url" ? url : ""; }
  // Hands out the current list, so a test can swap the stages between two sends.
  std::vector<std::shared_ptr<CrashReportFilter>> sink() override { return stages; }
};

class CrashReporterTest : public testsupport::PlatformFixture {
 protected:
  // Runs before the base fixture is torn down, while its surroundings still exist.
  ~CrashReporterTest() override { CrashReporter::shared().reset(); }
  CrashReporter& reporter = CrashReporter::shared();
};

TEST_F(CrashReporterTest, TheStoreKeepsTheNewestReportsInIdOrder) {
  // Seven reports go in out of order and five remain after install: 10 and 20 are the oldest and
  // are dropped.
  for (const std::int64_t id : {30, 10, 70, 20, 60, 50, 40}) store(id, reportWithError(nullptr));
  std::ofstream(CrashReporter::storeDirectory() / "notes.txt") << "not a report";
  reporter.install();
  EXPECT_EQ(reporter.reportIDs(), (std::vector<std::int64_t>{30, 40, 50, 60, 70}));
  // The id appears in the report although the file had none, so it is filled in from the file name
  // on reading.
  EXPECT_EQ(reporter.reportWithID(40)->at("report").at("id"), 40);
  std::ofstream(CrashReporter::storeDirectory() / "80.json") << "{broken";
  EXPECT_FALSE(reporter.reportWithID(80));
  EXPECT_FALSE(reporter.reportWithID(99));
  reporter.deleteReportWithID(30);
  // The broken report 80 gives no content but still counts.
  EXPECT_EQ(reporter.reportCount(), 5u);  // 40 to 80
  reporter.deleteAllReports();
  EXPECT_EQ(reporter.reportCount(), 0u);
}

// Links a process of the same number left in the store, to files outside the phone: one in a
// report's place is no report, and one in the pending report's place is set aside, not cut short.
TEST_F(CrashReporterTest, ALinkInTheStoreIsNeitherReadNorWrittenThrough) {
  // Both targets lie beside the device directory, not in it, so the test removes them itself at
  // the end.
  const auto outsideReport = device.path().parent_path() / (device.path().filename().string() + "-report.json");
  const auto outsideFile = device.path().parent_path() / (device.path().filename().string() + "-kept");
  std::ofstream(outsideReport) << reportWithError(nullptr).dump();
  std::ofstream(outsideFile) << "kept outside";
  const auto store = CrashReporter::storeDirectory();
  std::filesystem::create_directories(store);
  std::filesystem::create_symlink(outsideReport, store / "7.json");
  // The name holds this process's number, so the link sits just where install puts its own pending
  // report.
  const auto pending = store / ("pending-" + std::to_string(::getpid()));
  std::filesystem::create_symlink(outsideFile, pending);

  reporter.install();
  // The target is a well-formed report, so it is turned away for being a link and not for its
  // contents.
  EXPECT_FALSE(reporter.reportWithID(7));
  reporter.deleteIncompleteReports();
  EXPECT_TRUE(reporter.reportIDs().empty());
  // symlink_status does not follow links, so a regular file here means the link itself was
  // replaced.
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(pending)));
  // The text "kept outside" is 12 bytes long.
  EXPECT_EQ(std::filesystem::file_size(outsideFile), 12u) << "what the link led to is not cut short";
  EXPECT_TRUE(std::filesystem::exists(outsideReport));
  reporter.reset();
  std::filesystem::remove(outsideReport);
  std::filesystem::remove(outsideFile);
}

TEST_F(CrashReporterTest, ReportsReadAsTextAndDiagnosis) {
  const auto signal = reportWithError({{"type", "signal"}, {"reason", "SIGSEGV"}, {"signal", {{"name", "SIGSEGV"}}}});
  const auto exception = reportWithError(
      {{"type", "nsexception"}, {"reason", "full"}, {"nsexception", {{"name", "std::runtime_error"}, {"reason", "full"}}}});
  // Formatting is tried on a copy that has an id, as a report read from the store would.
  auto numbered = signal;
  numbered["report"]["id"] = 5;
  const AppleFormatFilter filter(AppleReportStyle::symbolicated);
  const auto text = filter.toAppleFormat(numbered);
  EXPECT_NE(text.find("Exception Type:      SIGSEGV"), std::string::npos) << text;
  EXPECT_NE(text.find("Report Version:      3"), std::string::npos) << text;
  // Formatting throws for a report with neither id nor crash error, while diagnosing such a report
  // at the end of this test just gives no result.
  EXPECT_THROW(filter.toAppleFormat(reportWithError(nullptr)), std::runtime_error);
  EXPECT_EQ(AppleFormatFilter::majorVersion(reportWithError(nullptr, 2)), 2);
  // A report without a version counts as version 0 and does not throw.
  EXPECT_EQ(AppleFormatFilter::majorVersion(nlohmann::json::object()), 0);
  EXPECT_NE(CrashDoctor::diagnoseCrash(signal)->find("SIGSEGV"), std::string::npos);
  EXPECT_NE(CrashDoctor::diagnoseCrash(exception)->find("std::runtime_error"), std::string::npos);
  EXPECT_FALSE(CrashDoctor::diagnoseCrash(reportWithError(nullptr)));
}

TEST_F(CrashReporterTest, ASendRunsThePipelineOnlyWithItsRequiredProperties) {
  store(1, reportWithError(nullptr));
  store(2, reportWithError(nullptr));
  TestInstallation installation;
  const auto first = std::make_shared<CountingStage>(true);
  const auto last = std::make_shared<CountingStage>(true);
  installation.stages = {first, last};
  // Optional, so a callback that never ran differs from one that reported false.
  std::optional<bool> completed;
  installation.sendAllReports([&](auto, bool done, const auto& error) { completed = done && !error; });
  EXPECT_EQ(completed, false);  // no "url"
  EXPECT_EQ(first->seen, 0u);

  installation.url = "https://crashes.example.com/upload";
  // Keeps both reports in the store after this successful send, as the next steps need them.
  reporter.setDeleteBehaviorAfterSendAll(CrashReporter::DeleteBehaviorAfterSendAll::never);
  installation.sendAllReports([&](auto reports, bool done, const auto&) { completed = done && reports.size() == 2; });
  EXPECT_EQ(completed, true);
  EXPECT_EQ(last->seen, 2u);
  EXPECT_EQ(reporter.reportCount(), 2u);

  // A stage that does not complete ends the send there; "on success" then keeps the reports.
  installation.stages = {std::make_shared<CountingStage>(false), last};
  // This stage saw two reports in the previous send, so it is cleared to show that the failing
  // stage before it stops the chain.
  last->seen = 0;
  reporter.setDeleteBehaviorAfterSendAll(CrashReporter::DeleteBehaviorAfterSendAll::onSuccess);
  installation.sendAllReports([&](auto, bool done, const auto&) { completed = done; });
  EXPECT_EQ(completed, false);
  EXPECT_EQ(last->seen, 0u);
  EXPECT_EQ(reporter.reportCount(), 2u);
  // The first stage still does not complete, so the deletion here does not depend on success. The
  // send also works without a callback.
  reporter.setDeleteBehaviorAfterSendAll(CrashReporter::DeleteBehaviorAfterSendAll::always);
  installation.sendAllReports(nullptr);
  EXPECT_EQ(reporter.reportCount(), 0u);
}

}  // namespace
