#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TraitCollection.h"
#include "platform/ui/View.h"

namespace searchkit {

// The selected service's round icon, as the services strip and the query bar draw it: in the dark
// appearance a flat circle in the host's tab-selection colour with a light grey border, otherwise
// a white icon on the two-colour gradient. Main queue only.
class SelectedServiceChip {
 public:
  // The light grey border of the flat circles.
  static constexpr std::uint32_t kBorderRGB = 0xD9D9D9;

  // The dark look: system 13 or later, and the dark style.
  static bool isDark(const platform::ui::TraitCollection& traits);
  // Adds the icon's drawing to `into`, `width` by `height` with `inset` of margin round the icon.
  static void draw(platform::ui::View& into, const std::shared_ptr<const platform::ui::Image>& icon, double inset,
                   double width, double height, const platform::ui::TraitCollection& traits);
  // The view's image redrawn as a template, tinted white.
  static void tintWhite(platform::ui::ImageView& view);
};

}  // namespace searchkit
