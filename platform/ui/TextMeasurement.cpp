#include "platform/ui/TextMeasurement.h"

#include <algorithm>
#include <sstream>

namespace platform::ui {

Size TextMeasurement::boundingSize(const AttributedString& text, double width, double lineSpacing) {
  const auto& runs = text.runs();
  const Font font = !runs.empty() && runs.front().attributes.font ? *runs.front().attributes.font
                                                                  : Font::systemFont(kDefaultPointSize);
  const auto content = text.string();
  if (content.empty()) return {0, 0};
  const double space = font.widthOf(" ");
  int lines = 0;
  double widest = 0;
  std::istringstream paragraphs(content);
  for (std::string paragraph; std::getline(paragraphs, paragraph);) {
    ++lines;
    double line = 0;
    std::istringstream words(paragraph);
    for (std::string word; words >> word;) {
      const double advance = font.widthOf(word);
      if (line > 0 && line + space + advance > width) {
        widest = std::max(widest, line);
        ++lines;
        line = advance;
      } else {
        line += (line > 0 ? space : 0) + advance;
      }
    }
    widest = std::max(widest, line);
  }
  return {std::min(widest, width), lines * font.lineHeight() + (lines - 1) * lineSpacing};
}

}  // namespace platform::ui
