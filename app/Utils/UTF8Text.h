#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Data.h"

namespace keyvant {

// Bytes read as text the way the platform decodes UTF-8: strictly.
class UTF8Text {
 public:
  // Absent unless the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past
  // U+10FFFF).
  static std::optional<std::string> fromData(const platform::Data& bytes);
};

}  // namespace keyvant
