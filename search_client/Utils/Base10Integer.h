#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace searchclient {

// Signed decimal integers as the search server writes them into texts.
class Base10Integer {
 public:
  // An optional "+" or "-" and one or more ASCII digits, nothing else, within 64 bits; absent for
  // any other text (empty, blanks, a decimal point, letters, out of range).
  static std::optional<std::int64_t> parse(std::string_view text);
  // The same, within the range of a narrower integer type.
  template <std::integral Narrow>
  static std::optional<Narrow> parseAs(std::string_view text) {
    const auto value = parse(text);
    if (!value || *value < std::numeric_limits<Narrow>::min() || *value > std::numeric_limits<Narrow>::max())
      return std::nullopt;
    return static_cast<Narrow>(*value);
  }
};

}  // namespace searchclient
