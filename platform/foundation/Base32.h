#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Data.h"

namespace platform {

// RFC 4648 base 32: upper-case alphabet "A-Z2-7" with "=" padding.
class Base32 {
 public:
  static std::string encode(const Data& data);
  // Strict: lower case, whitespace, other characters, a bad length, misplaced or wrong padding and
  // non-zero spare bits in the last character all fail.
  static std::optional<Data> decode(std::string_view text);
};

}  // namespace platform
