#pragma once

#include <optional>

#include "KAnalytics/Crash/KASelfCrashCheck.h"
#include "platform/crashreport/AppleFormatFilter.h"
#include "platform/foundation/PropertyValue.h"

namespace kanalytics {

// Turns the reporter's stored reports into the SDK's crash records: the crash-log text, the
// diagnosis, the exception's reason, the custom properties and device information of the keychain
// store and the current user information. It works from the reporter's store, not from the
// reports handed in, and gives each record its report's "reportID".
class KACrashReportFilter : public platform::crashreport::AppleFormatFilter {
 public:
  static constexpr const char* kCrashReportNotification = "KACrashReportNotification";

  using DeviceInfo = std::optional<platform::PropertyValue::Dictionary>;

  KACrashReportFilter(platform::crashreport::AppleReportStyle style, DeviceInfo withDeviceInfo);
  static std::shared_ptr<KACrashReportFilter> filterWithReportStyle(platform::crashreport::AppleReportStyle style,
                                                                    DeviceInfo withDeviceInfo);

  // Kept; the records take the device information of the keychain store instead.
  const DeviceInfo& deviceInfo() const { return deviceInfo_; }
  // Made with the filter; the records write their crash source themselves.
  const KASelfCrashCheck& checker() const { return checker_; }

  void filterReports(const std::vector<nlohmann::json>& reports, Completion onCompletion) override;
  // One record; a report the conversion cannot read becomes the framework's error record.
  nlohmann::json crashRecord(const nlohmann::json& report) const;
  // The uncaught exception's reason, else "unsymbolicated".
  static std::string causeOf(const nlohmann::json& report);

 private:
  const DeviceInfo deviceInfo_;
  const KASelfCrashCheck checker_;
};

}  // namespace kanalytics
