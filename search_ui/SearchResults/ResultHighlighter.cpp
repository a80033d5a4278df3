/*
 * Marks the words of a query in a text and measures how much of a text a label can show. The query
 * is split at spaces, each word becomes a regular expression, and the ranges it matches get the
 * caller's attributes on one copy of the target, so the marks of several words add up. The
 * autosuggest variant only picks the font and then takes the same path. The fitting part stands
 * apart: it measures growing prefixes with the label's own font, width and wrapping.
 */
#include "search_ui/SearchResults/ResultHighlighter.h"

#include <vector>

#include "platform/foundation/RegularExpression.h"
#include "platform/foundation/TextMatching.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMeasurement.h"
#include "search_ui/Utils/SearchKitLogger.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr const char* kWordBoundary = "\\b";

// Cuts at every single space and keeps empty words: "a b " gives "a", "b" and "", and an empty
// query gives one empty word. The views point into `query`, which must outlive them.
std::vector<std::string_view> wordsOf(std::string_view query) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  for (std::size_t space = query.find(' '); space != std::string_view::npos; space = query.find(' ', start)) {
    words.push_back(query.substr(start, space - start));
    start = space + 1;
  }
  words.push_back(query.substr(start));
  return words;
}

// The ranges `word` matches in `target`; absent when it is no pattern or its search gave up.
std::optional<std::vector<platform::UTF16Range>> matchesOf(std::string_view word, std::string_view target) {
  const auto compiled = platform::RegularExpression::compile(
      ResultHighlighter::getRegexFromWildCard(word), {.caseInsensitive = true,
                                                      .timeLimit = ResultHighlighter::kSearchTimeLimit,
                                                      .stackLimit = ResultHighlighter::kSearchStackLimit});
  auto error = compiled.error;
  std::vector<platform::UTF16Range> ranges;
  if (compiled.expression) {
    auto found = compiled.expression->matches(target);
    error = std::move(found.error);
    ranges = std::move(found.ranges);
  }
  // A word that does not compile and a search that stopped early both end here; ranges that came
  // with an error are dropped.
  if (error) {
    SearchKitLogger::errorLog(ResultHighlighter::kPatternErrorMessage, *error);
    return std::nullopt;
  }
  return ranges;
}

double heightOf(std::string_view text, const ui::Label& label) {
  ui::TextAttributes attributes;
  attributes.font = label.font();
  const auto wrapping = label.lineBreakMode() == ui::LineBreakMode::byCharWrapping
                            ? ui::TextMeasurement::Wrapping::byCharacter
                            : ui::TextMeasurement::Wrapping::byWord;
  return ui::TextMeasurement::boundingSize(ui::AttributedString(std::string(text), attributes),
                                           label.frame().width(), 0, wrapping)
      .height;
}

}  // namespace

// With a wildcard the whole word is bounded: "te?t*" becomes "\bte.t.*?\b", whose lazy run stops
// at the first word boundary it can. Without one the pattern has no bounds, so "art" also matches
// inside "party".
std::string ResultHighlighter::getRegexFromWildCard(std::string_view wildCard) {
  std::string pattern;
  bool replaced = false;
  for (const char c : wildCard) {
    if (c == '*') {
      pattern += ".*?";
    } else if (c == '?') {
      pattern += '.';
    } else {
      pattern += c;
      continue;
    }
    replaced = true;
  }
  return replaced ? kWordBoundary + pattern + kWordBoundary : pattern;
}

std::optional<ui::AttributedString> ResultHighlighter::generateAttributedString(std::string_view with,
                                                                                std::string_view targetString,
                                                                                std::size_t /*maxVisibleCharRange*/,
                                                                                const ui::TextAttributes& attributes) {
  ui::AttributedString marked{std::string(targetString)};
  for (const auto word : wordsOf(with)) {
    const auto ranges = matchesOf(word, targetString);
    // One failing word also discards the marks of the words before it: the caller gets all of them
    // or none.
    if (!ranges) return std::nullopt;
    for (const auto& range : *ranges) {
      // An empty word makes an empty pattern, whose matches have length 0 and leave nothing to
      // mark.
      if (range.length > 0) marked.addAttributesUTF16(attributes, range);
    }
  }
  return marked;
}

std::optional<ui::AttributedString> ResultHighlighter::genAutosuggestHighlightedString(
    std::string_view with, std::string_view targetString, const ui::Font& font, std::size_t maxVisibleCharRange) {
  const auto bold = font.fontDescriptor().withSymbolicTraits({.bold = true});
  ui::TextAttributes attributes;
  attributes.font = bold ? ui::Font::withDescriptor(*bold, bold->pointSize()) : font;
  return generateAttributedString(with, targetString, maxVisibleCharRange, attributes);
}

// Tries one break after another and keeps the last prefix that fits. For "one two three" the
// candidates are 3 ("one") and 7 ("one two"); the next step reaches the end, 13, and stops. The
// counts are characters, and `ends` turns them into offsets for `substr`.
std::size_t ResultHighlighter::fit(std::string_view text, const ui::Label& into) {
  const double height = into.frame().height();
  const auto ends = platform::TextMatching::characterEnds(text);
  if (heightOf(text, into) <= height) return ends.size();
  const bool byCharacter = into.lineBreakMode() == ui::LineBreakMode::byCharWrapping;
  std::size_t fitted = 0;
  std::size_t end = 0;  // in characters
  while (true) {
    std::size_t candidate = end + 1;
    if (!byCharacter) {
      // The next white-space or line-break character after the current end.
      while (candidate < ends.size()) {
        const auto start = ends[candidate - 1];
        const auto character = text.substr(start, ends[candidate] - start);
        if (platform::TextMatching::trimming(character, platform::WhitespaceSet::whitespacesAndNewlines).empty()) break;
        ++candidate;
      }
    }
    // The whole text was measured before the loop and did not fit, so reaching its end adds no
    // candidate.
    if (candidate >= ends.size()) break;
    if (heightOf(text.substr(0, ends[candidate - 1]), into) > height) break;
    fitted = candidate;
    end = candidate;
  }
  return fitted;
}

}  // namespace searchkit
