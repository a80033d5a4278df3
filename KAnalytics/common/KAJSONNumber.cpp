/*
 * Turns a JSON number, whether the parser stored it as unsigned, signed or floating, into a signed
 * 64-bit integer, checking the range before any cast that could overflow.
 */
#include "KAnalytics/common/KAJSONNumber.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace kanalytics {

std::optional<std::int64_t> KAJSONNumber::integerValue(const nlohmann::json& value) {
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(number);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (!value.is_number_float()) return std::nullopt;
  // -2^63 is exact as a double; 2^63 is the first value past the range.
  constexpr double kLimit = 9223372036854775808.0;
  const double whole = std::trunc(value.get<double>());
  // Written as a negated test so that NaN, for which both comparisons are false, is turned away as
  // well.
  if (!(whole >= -kLimit && whole < kLimit)) return std::nullopt;
  return static_cast<std::int64_t>(whole);
}

}  // namespace kanalytics
