#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Data.h"

namespace platform::crypto {

// Base-16 text, as digests are shown and compared.
class Hex {
 public:
  // Lower-case digits, two per byte, no separators.
  static std::string encode(const Data& data);
  // Strict: an odd length or anything but 0-9, a-f, A-F (whitespace, "0x", separators) fails.
  static std::optional<Data> decode(std::string_view text);
};

}  // namespace platform::crypto
