// Stored crash reports, read back into the SDK's crash records the way a send reads them.
#include <nlohmann/json.hpp>

#include "KAnalytics/Crash/KACrashReportFilter.h"
#include "fuzz/FuzzInput.h"
#include "platform/crashreport/CrashDoctor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto report = nlohmann::json::parse(keyvantfuzz::textOf(data, size), nullptr, false);
  if (!report.is_object()) return 0;
  const kanalytics::KACrashReportFilter filter(platform::crashreport::AppleReportStyle::symbolicated, std::nullopt);
  kanalytics::KACrashReportFilter::majorVersion(report);
  kanalytics::KACrashReportFilter::causeOf(report);
  platform::crashreport::CrashDoctor::diagnoseCrash(report);
  try {
    filter.toAppleFormat(report);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
