#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace platform::crashreport {

// A plain-language diagnosis of a report; none when the report does not say what happened.
class CrashDoctor {
 public:
  static std::optional<std::string> diagnoseCrash(const nlohmann::json& report);
};

}  // namespace platform::crashreport
