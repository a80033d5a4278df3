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

std::vector<std::shared_ptr<platform::crashreport::CrashReportFilter>> KACrashInstallationStandard::sink() {
  return {std::make_shared<KACrashReportFilter>(platform::crashreport::AppleReportStyle::symbolicated),
          std::make_shared<KACrashReportSinkStandard>(url())};
}

}  // namespace kanalytics
