#pragma once

#include <memory>

#include "platform/ui/Color.h"
#include "platform/ui/Image.h"

namespace searchkit {

// What the filter screen's headers and rows share of the kit's look.
struct FilterVCViewStyle {
  // Choices that differ from the default, arrows and ticks.
  static platform::ui::Color accent();
  static platform::ui::Color headerBackground();
  static platform::ui::Color separator();
  // The section arrow, up while expanded, padded on every side, as a template; none when the kit
  // bundle lacks it.
  static std::shared_ptr<const platform::ui::Image> arrow(bool expanded);
  // The tick of the chosen option, padded toward the row's trailing edge, as a template.
  static std::shared_ptr<const platform::ui::Image> tick();
};

}  // namespace searchkit
