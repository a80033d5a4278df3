#pragma once

#include <string>

#include "platform/ui/Color.h"

namespace keyvant {

// The app's additions to colours.
class UIColorExtension {
 public:
  // A colour from 3 (RGB), 6 (RRGGBB) or 8 (AARRGGBB) hexadecimal digits; anything that is not a
  // letter or digit at either end is ignored ("#61C9A8"). Any other length gives opaque black.
  static platform::ui::Color fromHexString(const std::string& hexString);
};

}  // namespace keyvant
