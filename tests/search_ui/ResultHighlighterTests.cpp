/*
 * Tests how typed words are found and marked in result and suggestion texts. A query is split into
 * words, each word becomes a pattern, and its matches come back as attributed runs, which
 * markedRanges() turns into ranges that can be compared. A word that cannot be used as a pattern
 * gives no string at all and one console line. The last test covers the separate question of how
 * many characters of a text a label can show.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/foundation/UTF16.h"
#include "platform/ui/AssetCatalog.h"
#include "platform/ui/Label.h"
#include "search_ui/SearchResults/ResultHighlighter.h"
#include "search_ui/Suggestions/SuggestionTerm.h"
#include "tests/search_ui/SearchKitFixture.h"
#include "tests/support/ThreadCPUClock.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using platform::UTF16Range;
using searchkit::ResultHighlighter;

ui::TextAttributes marker() {
  ui::TextAttributes attributes;
  attributes.backgroundColor = ui::Color::rgba(0.9, 0.9, 0.9);
  return attributes;
}

// The UTF-16 ranges of the runs that carry `attributes`, neighbours joined.
std::vector<UTF16Range> markedRanges(const ui::AttributedString& text, const ui::TextAttributes& attributes) {
  std::vector<UTF16Range> ranges;
  std::size_t at = 0;
  for (const auto& run : text.runs()) {
    const auto length = platform::UTF16::length(run.text);
    // The offset advances over unmarked runs as well; otherwise later ranges would be too small.
    // Lengths are in UTF-16 units, so an emoji outside the basic plane counts as two.
    if (run.attributes == attributes) ranges.push_back({at, length});
    at += length;
  }
  return ranges;
}

// Gives access to the console lines; the pattern and fit tests need none and run without a
// fixture.
class ResultHighlighterTest : public SearchKitFixture {};

// A star becomes a lazy gap and a question mark a single character, and only such words get word
// boundaries. Other words pass through unchanged, so the dot in "a.c" still matches any character.
TEST(ResultHighlighterPattern, WildcardsBecomePatternsBetweenWordBoundaries) {
  EXPECT_EQ(ResultHighlighter::getRegexFromWildCard("re*ort"), "\\bre.*?ort\\b");
  EXPECT_EQ(ResultHighlighter::getRegexFromWildCard("c?t"), "\\bc.t\\b");
  EXPECT_EQ(ResultHighlighter::getRegexFromWildCard("a.c"), "a.c");
  EXPECT_EQ(ResultHighlighter::getRegexFromWildCard(""), "");
}

// Spans from Python's re (IGNORECASE) over the same patterns, in UTF-16 units; after an empty
// match the platform's engine moves on a character, so "*" marks nothing.
TEST_F(ResultHighlighterTest, MarksEveryMatchOfEveryWordInUTF16Units) {
  // In the first case the lazy gap may cross a space: from "rewritten" at 34 it runs to the end of
  // "short", 15 units. "reports" stays unmarked, as no word boundary follows its "ort". In
  // "planning", the overlapping matches of "plan" (0 to 4) and "lann" (1 to 5) become one range of
  // 5.
  const struct {
    std::string query;
    std::string target;
    std::vector<UTF16Range> expected;
  } cases[] = {
      {"re*ort", "Quarterly REPORT and report-card, rewritten short reports", {{10, 6}, {21, 6}, {34, 15}}},
      {"rep", "Reports prepared by Representatives", {{0, 3}, {9, 3}, {20, 3}}},
      {"c?t", "cat cut scatter CoT c\xF0\x9F\x98\x80t", {{0, 3}, {4, 3}, {16, 3}, {20, 4}}},
      {"a.c", "abc a-c ac", {{0, 3}, {4, 3}}},
      {"plan budget", "Budget plan: planning the budget", {{0, 6}, {7, 4}, {13, 4}, {26, 6}}},
      {"plan lann", "planning", {{0, 5}}},
      {"*", "anything at all", {}},
      {"caf\xC3\xA9", "\xF0\x9F\x98\x80 Caf\xC3\xA9 and CAF\xC3\x89", {{3, 4}, {12, 4}}},
      {"b\xF0\x9F\x98\x80*x", "a b\xF0\x9F\x98\x80yx c", {{2, 5}}},
      {"foo  bar", "foo bar", {{0, 3}, {4, 3}}},
  };
  for (const auto& c : cases) {
    const auto marked = ResultHighlighter::generateAttributedString(c.query, c.target, 0, marker());
    ASSERT_TRUE(marked) << c.query;
    EXPECT_EQ(marked->string(), c.target);
    EXPECT_EQ(markedRanges(*marked, marker()), c.expected) << c.query << " in " << c.target;
    const auto again = ResultHighlighter::generateAttributedString(c.query, c.target, 3, marker());
    EXPECT_EQ(again, marked) << "the visible range limits nothing";
  }
  EXPECT_TRUE(consoleLines().empty());
}

// Covers an open bracket, a trailing backslash and a pattern that backtracks exponentially on
// forty letters a followed by b. In the last case the first word matches, yet the failing second
// word still discards the whole result.
TEST_F(ResultHighlighterTest, AnInvalidOrRunawayWordGivesNoStringAndOneErrorLine) {
  const std::string runaway = std::string(40, 'a') + "b";
  const struct {
    std::string query;
    std::string target;
  } cases[] = {{"plan (draft", "plan draft"}, {"a\\", "a"}, {"(a+)+$", runaway}, {"x (a+)+$", "x " + runaway}};
  for (const auto& c : cases) {
    const auto lines = consoleLines().size();
    // Measures the CPU time of this thread rather than elapsed time, so a busy machine does not
    // fail the limit.
    const auto started = testsupport::ThreadCPUClock::now();
    EXPECT_FALSE(ResultHighlighter::generateAttributedString(c.query, c.target, 0, marker())) << c.query;
    EXPECT_LT(testsupport::ThreadCPUClock::now() - started, std::chrono::seconds(5)) << c.query;
    const auto after = consoleLines();
    ASSERT_EQ(after.size(), lines + 1) << c.query;
    EXPECT_NE(after.back().find(ResultHighlighter::kPatternErrorMessage), std::string::npos) << after.back();
  }
}

TEST_F(ResultHighlighterTest, BoldMarkingTakesTheFontsBoldFaceOrTheFontItself) {
  const auto marked = ResultHighlighter::genAutosuggestHighlightedString("ann", "Joanne Ann", ui::Font::systemFont(15), 0);
  ASSERT_TRUE(marked);
  ui::TextAttributes bold;
  bold.font = ui::Font::boldSystemFont(15);
  // Case is ignored: "ann" is found inside "Joanne" at 2 and as "Ann" at 7.
  EXPECT_EQ(markedRanges(*marked, bold), (std::vector<UTF16Range>{{2, 3}, {7, 3}}));

  // Only the regular face is registered, so there is no bold one to find and the marked run has to
  // carry the given font.
  ui::AssetCatalog::shared().registerFont("Quill-Regular");
  const auto quill = *ui::Font::named("Quill-Regular", 15);
  const auto plain = ResultHighlighter::genAutosuggestHighlightedString("ann", "Ann", quill, 0);
  ui::TextAttributes same;
  same.font = quill;
  ASSERT_TRUE(plain);
  EXPECT_EQ(markedRanges(*plain, same), (std::vector<UTF16Range>{{0, 3}}));
  // The catalog is shared by the whole process, so the font is removed again for the tests that
  // follow.
  ui::AssetCatalog::shared().reset();
}

// Nothing typed shows the text plain; a typed word that makes no pattern marks nothing and leaves
// the label without text.
TEST_F(ResultHighlighterTest, ASuggestionLabelShowsTheTermInBoldPlainTextWithoutOneAndNoTextForABadOne) {
  // One label serves all three calls, so each has to clear what the one before left: the bold run
  // must be gone after the empty term, and the text after the bad one.
  ui::Label label;
  label.setFont(ui::Font::systemFont(15));
  ui::TextAttributes bold;
  bold.font = ui::Font::boldSystemFont(15);
  searchkit::SuggestionTerm::show(label, "Quarterly report", "rep");
  ASSERT_TRUE(label.attributedText());
  EXPECT_EQ(markedRanges(*label.attributedText(), bold), (std::vector<UTF16Range>{{10, 3}}));
  searchkit::SuggestionTerm::show(label, "Quarterly report", "");
  EXPECT_EQ(label.text(), "Quarterly report");
  ASSERT_TRUE(label.attributedText());
  EXPECT_TRUE(markedRanges(*label.attributedText(), bold).empty());
  searchkit::SuggestionTerm::show(label, "Quarterly report", "(rep");
  EXPECT_EQ(label.text(), std::nullopt);
  EXPECT_FALSE(label.attributedText());
}

// At 10 points a character is 5 wide and a line 12 high: 20 characters to a 100-point line.
TEST(ResultHighlighterFit, CountsTheCharactersThatFitTheLabel) {
  const std::string words = "alpha beta gamma delta epsilon zeta eta";
  const struct {
    std::string text;
    double height;
    ui::LineBreakMode mode;
    std::size_t expected;
  } cases[] = {
      {"short \xF0\x9F\x98\x80 text", 24, ui::LineBreakMode::byWordWrapping, 12},
      {words, 24, ui::LineBreakMode::byWordWrapping, 35},
      {words, 12, ui::LineBreakMode::byWordWrapping, 16},
      {words, 24, ui::LineBreakMode::byCharWrapping, 39},
      {words, 12, ui::LineBreakMode::byCharWrapping, 20},
      {"no line at all", 10, ui::LineBreakMode::byWordWrapping, 0},
      {words, 48, ui::LineBreakMode::byWordWrapping, 39},
  };
  for (const auto& c : cases) {
    ui::Label label(ui::Rect(0, 0, 100, c.height));
    label.setFont(ui::Font::systemFont(10));
    label.setLineBreakMode(c.mode);
    EXPECT_EQ(ResultHighlighter::fit(c.text, label), c.expected) << c.text << " in " << c.height;
  }
}

}  // namespace
}  // namespace searchkittest
