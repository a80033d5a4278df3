/*
 * Builds one plain sentence from a parsed report: the error type picks the branch, and the name
 * stored under that type fills the text. Missing or non-text values read as empty, so they fall
 * through to no diagnosis.
 */
#include "platform/crashreport/CrashDoctor.h"

#include <nlohmann/json.hpp>

#include "platform/crashreport/CrashReporter.h"

namespace platform::crashreport {

std::optional<std::string> CrashDoctor::diagnoseCrash(const nlohmann::json& report) {
  const auto type = CrashReporter::textAt(report, {"crash", "error", "type"});
  if (type == "signal") {
    const auto name = CrashReporter::textAt(report, {"crash", "error", "signal", "name"});
    // SIGBUS gets this sentence, while SIGABRT becomes "The app was stopped by SIGABRT."
    if (name == "SIGSEGV" || name == "SIGBUS") return "The app tried to reach memory it does not own (" + name + ").";
    if (!name.empty()) return "The app was stopped by " + name + ".";
  }
  if (type == "nsexception") {
    const auto name = CrashReporter::textAt(report, {"crash", "error", "nsexception", "name"});
    if (!name.empty()) return "The app threw " + name + " and nothing caught it.";
  }
  return std::nullopt;
}

}  // namespace platform::crashreport
