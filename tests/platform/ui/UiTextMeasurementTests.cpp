/*
 * Checks the size that text measurement reports for a string within a given width. The table's
 * rows go through inFont, which puts a system font on the text, and then through boundingSize,
 * whose width and height are compared with the row. A separate test leaves the font out to see the
 * default.
 */
#include <gtest/gtest.h>

#include "platform/ui/TextMeasurement.h"

namespace {

using platform::ui::AttributedString;
using platform::ui::Font;
using platform::ui::TextAttributes;
using platform::ui::TextMeasurement;

AttributedString inFont(std::string text, double size) {
  TextAttributes attributes;
  attributes.font = Font::systemFont(size);
  return AttributedString(std::move(text), attributes);
}

struct MeasureCase {
  const char* name;
  std::string text;
  double width;
  double lineSpacing;
  double expectedWidth;
  double expectedHeight;
};

class TextMeasurementTest : public ::testing::TestWithParam<MeasureCase> {};

// At 10 points a character is 5 wide and a line 12 high.
TEST_P(TextMeasurementTest, WrapsWholeWordsOnTheFixedMetrics) {
  const auto size = TextMeasurement::boundingSize(inFont(GetParam().text, 10), GetParam().width, GetParam().lineSpacing);
  EXPECT_DOUBLE_EQ(size.width, GetParam().expectedWidth);
  EXPECT_DOUBLE_EQ(size.height, GetParam().expectedHeight);
}

// Spacing goes between lines, not after the last: 2 x 12 + 5 = 29 and 3 x 12 + 2 x 2 = 40. The
// 12-letter word would be 60 wide; it stays unbroken on its line, and the reported width stops at
// the limit of 30.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextMeasurementTest,
    ::testing::Values(MeasureCase{"empty", "", 100, 5, 0, 0},
                      MeasureCase{"oneLine", "abc de", 100, 5, 30, 12},
                      MeasureCase{"exactFit", "abcd efghi", 50, 5, 50, 12},
                      MeasureCase{"wrapsWithSpacing", "abcd efghi jk", 50, 5, 50, 29},
                      MeasureCase{"lineBreaks", "ab\ncd\nef", 100, 2, 10, 40},
                      MeasureCase{"longWordAlone", "abcdefghijkl m", 30, 0, 30, 24}),
    [](const auto& info) { return std::string(info.param.name); });

// At 17 points a character is 8.5 wide, so two make 17.
TEST(TextMeasurementDefaultsTest, TextWithoutFontUsesTheSystemFontAt17) {
  const auto size = TextMeasurement::boundingSize(AttributedString("ab"), 100);
  EXPECT_DOUBLE_EQ(size.width, 17);
  EXPECT_DOUBLE_EQ(size.height, 17 * 1.2);
}

}  // namespace
