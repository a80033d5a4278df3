#pragma once

#include <cstdint>
#include <optional>

namespace searchkit {

// Where a quick action was started from.
enum class ActionContext : std::int64_t {
  suggestion = 0,
  result = 1,
  callout = 2,
};

// Absent for any other raw value.
inline std::optional<ActionContext> actionContextFromRawValue(std::int64_t rawValue) {
  if (rawValue < 0 || rawValue > 2) return std::nullopt;
  return static_cast<ActionContext>(rawValue);
}

}  // namespace searchkit
