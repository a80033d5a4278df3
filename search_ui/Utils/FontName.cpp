#include "search_ui/Utils/FontName.h"

namespace searchkit {

std::string getFontName(const platform::ui::Font& font, FontTypes of) {
  // The weights have the same raw values on both sides.
  static_assert(static_cast<int>(platform::ui::FontWeight::thin) == static_cast<int>(FontTypes::thin));
  const auto& name = font.fontName();
  return name.substr(0, name.find('-')) + "-" +
         platform::ui::Font::faceName(static_cast<platform::ui::FontWeight>(of));
}

}  // namespace searchkit
