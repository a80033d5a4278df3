#pragma once

#include <memory>
#include <string>

#include "platform/crashreport/CrashReportFilter.h"
#include "platform/foundation/NotificationToken.h"

namespace platform {
class OperationQueue;
struct Notification;
}

namespace kanalytics {

// The last stage of a crash send: one upload per record, 5 s apart on the platform clock, and
// the deletion of each report whose upload the server accepted. It does not complete the send.
class KACrashReportSinkStandard : public platform::crashreport::CrashReportFilter,
                                  public std::enable_shared_from_this<KACrashReportSinkStandard> {
 public:
  explicit KACrashReportSinkStandard(std::string url);
  static std::shared_ptr<KACrashReportSinkStandard> sinkWithURL(std::string url);

  const std::string& url() const { return url_; }
  const std::shared_ptr<platform::OperationQueue>& operationQueue() const { return operationQueue_; }
  // The sink as the pipeline's last stage.
  std::shared_ptr<KACrashReportSinkStandard> jproxyCrashReportFilterSet() { return shared_from_this(); }
  void filterReports(const std::vector<nlohmann::json>& reports, Completion onCompletion) override;
  // The report the server accepted goes from the store.
  static void uploadCrashSuccessNotification(const platform::Notification& notification);
  // "status" 2000, as a number or a text.
  static bool parseData(const nlohmann::json& answer);

 private:
  const std::string url_;
  const std::shared_ptr<platform::OperationQueue> operationQueue_;
  platform::NotificationToken uploadSuccessObservation_;
};

}  // namespace kanalytics
