#include "platform/crashreport/AppleFormatFilter.h"

#include <stdexcept>

#include "platform/crashreport/CrashReporter.h"

namespace platform::crashreport {
namespace {

std::string textAt(const nlohmann::json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

int AppleFormatFilter::majorVersion(const nlohmann::json& report) {
  const auto version = report.value("/report/version/major"_json_pointer, nlohmann::json());
  return version.is_number_integer() ? version.get<int>() : 0;
}

std::string AppleFormatFilter::toAppleFormat(const nlohmann::json& report) const {
  const auto error = report.value("/crash/error"_json_pointer, nlohmann::json());
  if (!error.is_object()) throw std::runtime_error("the report has no error section");
  const auto& header = report.at("report");
  const auto type = textAt(error, "type");
  const auto name = type == "signal" ? textAt(error.value("signal", nlohmann::json::object()), "name")
                                     : textAt(error.value("nsexception", nlohmann::json::object()), "name");
  return "Incident Identifier: " + header.at("id").dump() + "\n" +
         "Process:             " + textAt(header, "process_name") + "\n" +
         "Report Version:      " + std::to_string(majorVersion(report)) + "\n\n" +
         "Exception Type:      " + (name.empty() ? type : name) + "\n" +
         "Exception Reason:    " + textAt(error, "reason") + "\n";
}

void AppleFormatFilter::filterReports(const std::vector<nlohmann::json>& reports, Completion onCompletion) {
  std::vector<nlohmann::json> texts;
  for (const auto& report : reports) {
    if (majorVersion(report) != CrashReporter::kReportVersionMajor) continue;
    try {
      texts.emplace_back(toAppleFormat(report));
    } catch (const std::exception&) {
      continue;
    }
  }
  onCompletion(std::move(texts), true, std::nullopt);
}

}  // namespace platform::crashreport
