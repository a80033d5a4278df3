/*
 * Pairs a dark and a light colour into one.
 */
#include "KAnalytics/Theme/KAColor.h"

#include "platform/ui/SystemVersion.h"

namespace kanalytics {

using platform::ui::Color;

Color KAColor::setAppearanceForDark(const Color& dark, const Color& light) {
  if (!platform::ui::SystemVersion::isAtLeast(13)) return light;
  // Both colours are captured by value because the lambda can run after the reference parameters
  // are gone.
  return Color::dynamic([dark, light](const platform::ui::TraitCollection& traits) {
    return traits.userInterfaceStyle == platform::ui::UserInterfaceStyle::dark ? dark : light;
  });
}

}  // namespace kanalytics
