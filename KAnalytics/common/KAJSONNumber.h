#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace kanalytics {

// Whole numbers read from outside JSON: integers as they are, fractions cut to their whole part,
// and absent for anything the 64-bit integers cannot hold (a value like 1.3e26), which no cast
// may be given.
class KAJSONNumber {
 public:
  // Absent for anything but a number, or one out of range.
  static std::optional<std::int64_t> integerValue(const nlohmann::json& value);
};

}  // namespace kanalytics
