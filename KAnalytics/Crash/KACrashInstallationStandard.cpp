/*
 * Supplies the crash installation with its upload address and with the two filters of a send. Both
 * are asked for through overrides, so the address may change between sends.
 */
#include "KAnalytics/Crash/KACrashInstallationStandard.h"

#include "KAnalytics/Crash/KACrashReportFilter.h"
#include "KAnalytics/Crash/KACrashReportSinkStandard.h"

namespace kanalytics {

KACrashInstallationStandard& KACrashInstallationStandard::sharedInstance() {
  static KACrashInstallationStandard installation;
  return installation;
}

std::string KACrashInstallationStandard::requiredProperty(const std::string& name) const {
  return name == "url" ? url() : std::string();
}

// Order matters: the first filter makes the records that the second uploads.
std::vector<std::shared_ptr<platform::crashreport::CrashReportFilter>> KACrashInstallationStandard::sink() {
  const auto sink = KACrashReportSinkStandard::sinkWithURL(url());
  return {KACrashReportFilter::filterWithReportStyle(platform::crashreport::AppleReportStyle::symbolicated, deviceInfo()),
          sink->jproxyCrashReportFilterSet()};
}

}  // namespace kanalytics
