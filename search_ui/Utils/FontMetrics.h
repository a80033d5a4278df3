#pragma once

#include "platform/ui/Font.h"

namespace searchkit {

struct FontMetrics {
  // The font at the user's preferred text size: the platform's scaling from system 11, before it
  // the body text's size ratio.
  static platform::ui::Font scaledFont(const platform::ui::Font& font);
};

}  // namespace searchkit
