#pragma once

#include "platform/ui/Color.h"

namespace kanalytics {

// The light and dark colour pairs of the SDK's default themes.
class KAColor {
 public:
  // From system 13 a colour resolved when drawn: `dark` in the dark appearance, `light` in any
  // other; before, `light` itself.
  static platform::ui::Color setAppearanceForDark(const platform::ui::Color& dark, const platform::ui::Color& light);
};

}  // namespace kanalytics
