#pragma once

#include <utility>

#include "platform/ui/Color.h"

namespace searchkit {

// One colour for the light interface style and one for the dark.
class KSDynamicColor {
 public:
  KSDynamicColor(platform::ui::Color light, platform::ui::Color dark)
      : light(std::move(light)), dark(std::move(dark)) {}

  // As `KSDynamicResolved(*this)`.
  platform::ui::Color resolve() const;

  platform::ui::Color light;
  platform::ui::Color dark;
};

}  // namespace searchkit
