#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace searchclient {

// Signed decimal integers as the search server writes them into texts.
class Base10Integer {
 public:
  // An optional "+" or "-" and one or more ASCII digits, nothing else, within 64 bits; absent for
  // any other text (empty, blanks, a decimal point, letters, out of range).
  static std::optional<std::int64_t> parse(std::string_view text);
};

}  // namespace searchclient
