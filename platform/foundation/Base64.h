#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Data.h"

namespace platform {

// Standard alphabet with "=" padding and no line breaks.
class Base64 {
 public:
  static std::string encode(const Data& data);
  static std::string encode(std::string_view bytes);
  // Strict: whitespace, characters outside the alphabet, a bad length or misplaced padding fail.
  static std::optional<Data> decode(std::string_view text);
};

}  // namespace platform
