#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/crashreport/CrashCapture.h"
#include "platform/crashreport/CrashReportFilter.h"

namespace platform::crashreport {

// What a crash reporter's user sets up once: capture, and how stored reports are sent. A subclass
// names the properties it cannot send without and gives the pipeline a send runs the reports
// through.
class CrashInstallation {
 public:
  virtual ~CrashInstallation() = default;

  void install();
  // What runs inside the crash handler after the report is written; none by default.
  void setOnCrash(CrashCapture::CrashCallback callback) { CrashCapture::setOnCrash(callback); }
  // Runs every stored report through a fresh pipeline, on the caller's thread; without a required
  // property nothing is sent and the completion says why. The pipeline is kept until the next
  // send; what happens to the reports afterwards follows the reporter's delete behaviour.
  void sendAllReports(CrashReportFilter::Completion onCompletion);

 protected:
  explicit CrashInstallation(std::vector<std::string> requiredProperties)
      : requiredProperties_(std::move(requiredProperties)) {}
  // Empty when unset.
  virtual std::string requiredProperty(const std::string& name) const = 0;
  // The stages, first to last.
  virtual std::vector<std::shared_ptr<CrashReportFilter>> sink() = 0;

 private:
  const std::vector<std::string> requiredProperties_;
  std::mutex mutex_;
  std::vector<std::shared_ptr<CrashReportFilter>> pipeline_;
};

}  // namespace platform::crashreport
