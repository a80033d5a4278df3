/*
 * Measures text by greedy line filling: the text is split at newlines into paragraphs, and each
 * paragraph is wrapped by word or by character. Both ways add to one line count and one widest
 * width, from which the size is made at the end. The first run's font is used for the whole text.
 */
#include "platform/ui/TextMeasurement.h"

#include <algorithm>
#include <sstream>

namespace platform::ui {

namespace {

// Lines of one paragraph broken before the first character that does not fit; the widest line.
int characterLines(const Font& font, const std::string& paragraph, double width, double& widest) {
  // An empty paragraph skips the loop and still counts as one line.
  int lines = 1;
  double line = 0;
  for (std::size_t i = 0; i < paragraph.size();) {
    // UTF-8 continuation bytes (10xxxxxx) stay with their lead byte, so a multi-byte character is
    // measured once and never split.
    std::size_t next = i + 1;
    while (next < paragraph.size() && (static_cast<unsigned char>(paragraph[next]) & 0xC0) == 0x80) ++next;
    const double advance = font.widthOf(std::string_view(paragraph).substr(i, next - i));
    // The `line > 0` test lets a character wider than the width stand on its line instead of
    // leaving an empty line before it.
    if (line > 0 && line + advance > width) {
      widest = std::max(widest, line);
      ++lines;
      line = 0;
    }
    line += advance;
    i = next;
  }
  widest = std::max(widest, line);
  return lines;
}

}  // namespace

Size TextMeasurement::boundingSize(const AttributedString& text, double width, double lineSpacing,
                                   Wrapping wrapping) {
  const auto& runs = text.runs();
  const Font font = !runs.empty() && runs.front().attributes.font ? *runs.front().attributes.font
                                                                  : Font::systemFont(kDefaultPointSize);
  const auto content = text.string();
  // Returning here keeps the line count at one or more below, so `lines - 1` cannot go negative.
  if (content.empty()) return {0, 0};
  const double space = font.widthOf(" ");
  int lines = 0;
  double widest = 0;
  std::istringstream paragraphs(content);
  for (std::string paragraph; std::getline(paragraphs, paragraph);) {
    if (wrapping == Wrapping::byCharacter) {
      lines += characterLines(font, paragraph, width, widest);
      continue;
    }
    ++lines;
    double line = 0;
    std::istringstream words(paragraph);
    for (std::string word; words >> word;) {
      const double advance = font.widthOf(word);
      // With a width of 40, a space of 5 and two words of 20, 20 + 5 + 20 = 45 does not fit, so
      // the second word starts a new line at 20.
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
  // A single word may be wider than the width, so the reported width is capped.
  return {std::min(widest, width), lines * font.lineHeight() + (lines - 1) * lineSpacing};
}

}  // namespace platform::ui
