#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextAttributes.h"

namespace platform::ui {
class Label;
}

namespace searchkit {

// Marks the words of a query wherever they occur in a text: "*" is any run of characters, "?" any
// one character, other pattern characters keep their meaning, and case is ignored. Stateless.
class ResultHighlighter {
 public:
  static constexpr const char* kPatternErrorMessage = "Error creating regular expresion for result highlighter";
  // Each word's search is bounded, so that a word that backtracks without end (such as "(a+)+$")
  // gives up like an invalid one instead of holding the main thread: steps of the match engine,
  // roughly milliseconds, and bytes of backtracking stack.
  static constexpr std::int32_t kSearchTimeLimit = 50;
  static constexpr std::int32_t kSearchStackLimit = 1024 * 1024;

  // A copy of the target with `attributes` (one attribute: a background colour, a font) laid over
  // every match of every query word; absent, after one error line, when a word is no valid pattern
  // or its search runs out of time or stack. `maxVisibleCharRange` limits nothing.
  static std::optional<platform::ui::AttributedString> generateAttributedString(
      std::string_view with, std::string_view targetString, std::size_t maxVisibleCharRange,
      const platform::ui::TextAttributes& attributes);

  // The same marking in the bold face of `font`, or in `font` itself when it has none.
  static std::optional<platform::ui::AttributedString> genAutosuggestHighlightedString(
      std::string_view with, std::string_view targetString, const platform::ui::Font& font,
      std::size_t maxVisibleCharRange);

  // How many leading characters of the text the label shows whole: all of them when the text fits,
  // else the longest prefix ending at a word break (at any character for a label that wraps by
  // character) that still fits the label's height.
  static std::size_t fit(std::string_view text, const platform::ui::Label& into);

  static std::string getRegexFromWildCard(std::string_view wildCard);
};

}  // namespace searchkit
