#include "search_ui/Utils/FontName.h"

namespace searchkit {

std::string getFontName(const platform::ui::Font& font, const std::string& weight) {
  const auto& name = font.fontName();
  return name.substr(0, name.find('-')) + "-" + weight;
}

}  // namespace searchkit
