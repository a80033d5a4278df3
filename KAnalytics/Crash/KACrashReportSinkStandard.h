#pragma once

#include <memory>
#include <string>

#include "platform/crashreport/CrashReportFilter.h"
#include "platform/foundation/NotificationToken.h"

namespace platform {
class OperationQueue;
}

namespace kanalytics {

// The last stage of a crash send: one upload per record, 5 s apart on the platform clock, and
// the deletion of each report whose upload the server accepted. It does not complete the send.
class KACrashReportSinkStandard : public platform::crashreport::CrashReportFilter {
 public:
  explicit KACrashReportSinkStandard(std::string url);

  const std::string& url() const { return url_; }
  void filterReports(const std::vector<nlohmann::json>& reports, Completion onCompletion) override;

 private:
  const std::string url_;
  const std::shared_ptr<platform::OperationQueue> operationQueue_;
  platform::NotificationToken uploadSuccessObservation_;
};

}  // namespace kanalytics
