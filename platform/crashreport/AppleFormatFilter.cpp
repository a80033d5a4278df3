/*
 * Renders crash reports as short plain-text logs. The filter skips reports of another major
 * version and those that cannot be rendered, then passes the remaining texts on, in their original
 * order, in a single completion call.
 */
#include "platform/crashreport/AppleFormatFilter.h"

#include <stdexcept>

#include "platform/crashreport/CrashReporter.h"
#include "platform/foundation/JSONText.h"

namespace platform::crashreport {

int AppleFormatFilter::majorVersion(const nlohmann::json& report) {
  const auto* version = CrashReporter::valueAt(report, {"report", "version", "major"});
  // A version stored as text or as a fraction counts as missing and gives 0.
  return version && version->is_number_integer() ? version->get<int>() : 0;
}

std::string AppleFormatFilter::toAppleFormat(const nlohmann::json& report) const {
  const auto* error = CrashReporter::valueAt(report, {"crash", "error"});
  const auto* id = CrashReporter::valueAt(report, {"report", "id"});
  if (!error || !error->is_object() || !id) throw std::runtime_error("the report has no id or no error section");
  const auto type = CrashReporter::textAt(*error, {"type"});
  // A report of type "signal" takes its name from the signal section, any other from nsexception.
  // When that name is empty, the type itself fills the Exception Type line.
  const auto name = CrashReporter::textAt(*error, {type == "signal" ? "signal" : "nsexception", "name"});
  return "Incident Identifier: " + JSONText::of(*id) + "\n" +
         "Process:             " + CrashReporter::textAt(report, {"report", "process_name"}) + "\n" +
         "Report Version:      " + std::to_string(majorVersion(report)) + "\n\n" +
         "Exception Type:      " + (name.empty() ? type : name) + "\n" +
         "Exception Reason:    " + CrashReporter::textAt(*error, {"reason"}) + "\n";
}

void AppleFormatFilter::filterReports(const std::vector<nlohmann::json>& reports, Completion onCompletion) {
  std::vector<nlohmann::json> texts;
  for (const auto& report : reports) {
    if (majorVersion(report) != CrashReporter::kReportVersionMajor) continue;
    try {
      texts.emplace_back(toAppleFormat(report));
    } catch (const std::exception&) {
      // One unusable report does not hold back the others; the completion still reports success,
      // with fewer texts than reports.
      continue;
    }
  }
  onCompletion(std::move(texts), true, std::nullopt);
}

}  // namespace platform::crashreport
