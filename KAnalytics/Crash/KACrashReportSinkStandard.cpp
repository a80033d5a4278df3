/*
 * Uploads crash records, one operation for each, and deletes a stored report once its upload is
 * announced as successful. The two halves meet only through the notification: filterReports()
 * queues the work, and the observer registered at construction removes the report whose identifier
 * arrives. A report with no such announcement is not deleted here.
 */
#include "KAnalytics/Crash/KACrashReportSinkStandard.h"

#include <chrono>

#include "KAnalytics/Crash/KACrash.h"
#include "KAnalytics/Crash/KACrashReportUploadOperation.h"
#include "KAnalytics/common/KANetworking.h"
#include "platform/crashreport/CrashReporter.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/OperationQueue.h"

namespace kanalytics {
namespace {

constexpr std::chrono::seconds kUploadSpacing{5};

}  // namespace

KACrashReportSinkStandard::KACrashReportSinkStandard(std::string url)
    : url_(std::move(url)),
      operationQueue_(platform::OperationQueue::make()),
      uploadSuccessObservation_(platform::NotificationCenter::defaultCenter().addObserver(
          KACrashReportUploadOperation::kUploadSuccessNotification, nullptr,
          &KACrashReportSinkStandard::uploadCrashSuccessNotification)) {}

std::shared_ptr<KACrashReportSinkStandard> KACrashReportSinkStandard::sinkWithURL(std::string url) {
  return std::make_shared<KACrashReportSinkStandard>(std::move(url));
}

// The notification's object must point to a 64-bit report identifier, as it is cast and
// dereferenced unchecked. Being static, the handler needs nothing from the sink.
void KACrashReportSinkStandard::uploadCrashSuccessNotification(const platform::Notification& notification) {
  platform::crashreport::CrashReporter::shared().deleteReportWithID(
      *static_cast<const std::int64_t*>(notification.object));
}

bool KACrashReportSinkStandard::parseData(const nlohmann::json& answer) { return KANetworking::isSuccessStatus(answer); }

void KACrashReportSinkStandard::filterReports(const std::vector<nlohmann::json>& reports, Completion) {
  auto& crash = KACrash::sharedManager();
  for (std::size_t index = 0; index < reports.size(); ++index) {
    auto upload = std::make_shared<KACrashReportUploadOperation>(reports[index]);
    upload->setUrl(url_);
    upload->setApiToken(crash.apiToken());
    upload->setUUID(crash.UUID());
    // Delays grow with the position: the first record has no delay, the second 5 seconds, the
    // fourth 15, which spreads out the uploads.
    operationQueue_->addOperationAfterDelay(std::move(upload), static_cast<int>(index) * kUploadSpacing);
  }
}

}  // namespace kanalytics
