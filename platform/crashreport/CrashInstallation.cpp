/*
 * Sends the stored crash reports through a chain of filters, each started from the completion of
 * the one before. A send checks the required properties, loads the reports, asks the subclass for
 * its stages and runs them. When the run ends, the reporter's delete behaviour is applied before
 * the caller's completion is told.
 */
#include "platform/crashreport/CrashInstallation.h"

#include "platform/crashreport/CrashReporter.h"

namespace platform::crashreport {
namespace {

constexpr const char* kInstallationErrorDomain = "CrashInstallation";

// Feeds the reports to the stage at `index`, and its result to the next one.
void runStage(const std::vector<std::shared_ptr<CrashReportFilter>>& pipeline, std::size_t index,
              const std::vector<nlohmann::json>& reports, CrashReportFilter::Completion onCompletion) {
  // An empty pipeline ends here at once, completed and with the reports unchanged.
  if (index == pipeline.size()) return onCompletion(reports, true, std::nullopt);
  // The lambda holds its own copy of the pipeline, so the stages stay alive for a filter that
  // answers late, even after another send has replaced pipeline_.
  pipeline[index]->filterReports(
      reports, [pipeline, index, onCompletion](std::vector<nlohmann::json> result, bool completed,
                                               const std::optional<Error>& error) {
        // A failed stage ends the run, and the stages after it never see the reports.
        if (!completed) return onCompletion(std::move(result), false, error);
        runStage(pipeline, index + 1, result, onCompletion);
      });
}

}  // namespace

void CrashInstallation::install() { CrashReporter::shared().install(); }

void CrashInstallation::sendAllReports(CrashReportFilter::Completion onCompletion) {
  for (const auto& name : requiredProperties_) {
    if (requiredProperty(name).empty()) {
      return onCompletion({}, false, Error::withDescription(kInstallationErrorDomain, 1, "missing required property " + name));
    }
  }
  auto& reporter = CrashReporter::shared();
  std::vector<nlohmann::json> reports;
  for (const auto id : reporter.reportIDs()) {
    if (auto report = reporter.reportWithID(id)) reports.push_back(std::move(*report));
  }
  std::vector<std::shared_ptr<CrashReportFilter>> pipeline = sink();
  {
    // The lock covers only this assignment: the stages run without it, so a completion may start
    // another send without deadlock.
    std::lock_guard lock(mutex_);
    pipeline_ = pipeline;
  }
  runStage(pipeline, 0, reports,
           [onCompletion = std::move(onCompletion)](std::vector<nlohmann::json> result, bool completed,
                                                    const std::optional<Error>& error) {
             using Behavior = CrashReporter::DeleteBehaviorAfterSendAll;
             const auto behavior = CrashReporter::shared().deleteBehaviorAfterSendAll();
             if (behavior == Behavior::always || (behavior == Behavior::onSuccess && completed))
               CrashReporter::shared().deleteAllReports();
             if (onCompletion) onCompletion(std::move(result), completed, error);
           });
}

}  // namespace platform::crashreport
