#pragma once

#include <utility>

#include "platform/ui/Color.h"

namespace searchkit {

// One colour for the light interface style and one for the dark.
class KSDynamicColor {
 public:
  KSDynamicColor(platform::ui::Color light, platform::ui::Color dark)
      : light(std::move(light)), dark(std::move(dark)) {}

  platform::ui::Color light;
  platform::ui::Color dark;
};

}  // namespace searchkit
