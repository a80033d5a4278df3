#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "platform/foundation/Error.h"

namespace platform::crashreport {

// One stage of the send pipeline: it takes the reports of the stage before and hands its own
// result to the completion (with whether it completed, and why not).
class CrashReportFilter {
 public:
  using Completion =
      std::function<void(std::vector<nlohmann::json> reports, bool completed, const std::optional<Error>& error)>;

  virtual ~CrashReportFilter() = default;
  virtual void filterReports(const std::vector<nlohmann::json>& reports, Completion onCompletion) = 0;
};

}  // namespace platform::crashreport
