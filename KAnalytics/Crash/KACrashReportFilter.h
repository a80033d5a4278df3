#pragma once

#include "platform/crashreport/AppleFormatFilter.h"

namespace kanalytics {

// Turns the reporter's stored reports into the SDK's crash records: the crash-log text, the
// diagnosis, the exception's reason, the custom properties and device information of the keychain
// store and the current user information. It works from the reporter's store, not from the
// reports handed in, and gives each record its report's "reportID".
class KACrashReportFilter : public platform::crashreport::AppleFormatFilter {
 public:
  static constexpr const char* kCrashReportNotification = "KACrashReportNotification";

  using AppleFormatFilter::AppleFormatFilter;

  void filterReports(const std::vector<nlohmann::json>& reports, Completion onCompletion) override;
  // One record; a report the conversion cannot read becomes the framework's error record.
  nlohmann::json crashRecord(const nlohmann::json& report) const;
  // The uncaught exception's reason, else "unsymbolicated".
  static std::string causeOf(const nlohmann::json& report);
};

}  // namespace kanalytics
