#include "platform/crashreport/CrashDoctor.h"

#include <nlohmann/json.hpp>

namespace platform::crashreport {

std::optional<std::string> CrashDoctor::diagnoseCrash(const nlohmann::json& report) {
  const auto error = report.value("/crash/error"_json_pointer, nlohmann::json());
  if (!error.is_object()) return std::nullopt;
  const auto type = error.value("type", std::string());
  if (type == "signal") {
    const auto name = error.value("/signal/name"_json_pointer, std::string());
    if (name == "SIGSEGV" || name == "SIGBUS") return "The app tried to reach memory it does not own (" + name + ").";
    if (!name.empty()) return "The app was stopped by " + name + ".";
  }
  if (type == "nsexception") {
    const auto name = error.value("/nsexception/name"_json_pointer, std::string());
    if (!name.empty()) return "The app threw " + name + " and nothing caught it.";
  }
  return std::nullopt;
}

}  // namespace platform::crashreport
