/*
 * Scales a font to the user's text size, by the platform where it can and by a ratio otherwise.
 */
#include "search_ui/Utils/FontMetrics.h"

#include "platform/ui/SystemVersion.h"
#include "platform/ui/TextSize.h"

namespace searchkit {

platform::ui::Font FontMetrics::scaledFont(const platform::ui::Font& font) {
  using platform::ui::TextSize;
  if (platform::ui::SystemVersion::isAtLeast(11)) return TextSize::scaledFont(font);
  // When the preferred body size is 1.5 times the default, a 10-point font becomes 15 points.
  return font.withSize(TextSize::preferredBodyPointSize() / TextSize::kDefaultBodyPointSize * font.pointSize());
}

}  // namespace searchkit
