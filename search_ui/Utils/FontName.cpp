#include "search_ui/Utils/FontName.h"

namespace searchkit {
namespace {

const char* weightWord(FontTypes type) {
  switch (type) {
    case FontTypes::light:
      return "Light";
    case FontTypes::bold:
      return "Bold";
    case FontTypes::medium:
      return "Medium";
    case FontTypes::thin:
      return "Thin";
    case FontTypes::regular:
      break;
  }
  return "Regular";
}

}  // namespace

std::string getFontName(const platform::ui::Font& font, FontTypes of) {
  const auto& name = font.fontName();
  return name.substr(0, name.find('-')) + "-" + weightWord(of);
}

}  // namespace searchkit
