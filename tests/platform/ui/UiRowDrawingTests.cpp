/*
 * Checks the values that row drawing rests on: attributed text runs, measured text sizes, stack
 * sizes, derived images and bold fonts. Each test builds its own small objects and compares exact
 * results, so the expected sizes follow from fixed character, line and spacing numbers. The helper
 * turns the runs of a text back into ranges, which lets the range test compare what was marked
 * with what was asked for. Only the font test touches the shared asset catalog, and it resets the
 * catalog when done.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/AssetCatalog.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TextMeasurement.h"

namespace {

namespace ui = platform::ui;

// The UTF-16 ranges of the runs that carry a background colour.
std::vector<platform::UTF16Range> backgroundRanges(const ui::AttributedString& text) {
  std::vector<platform::UTF16Range> ranges;
  std::size_t at = 0;
  for (const auto& run : text.runs()) {
    const auto length = platform::UTF16::length(run.text);
    if (run.attributes.backgroundColor) ranges.push_back({at, length});
    // Advances for unmarked runs too, since a later range starts after all the text before it.
    at += length;
  }
  return ranges;
}

TEST(AttributedStringUTF16, RangesCountUTF16UnitsAndNeverSplitACharacter) {
  // The literals are split because a hex escape takes every hex digit that follows: "\x80ab" would
  // read a and b as part of the escape. The emoji takes two units and the other four characters
  // one each.
  ui::AttributedString text("\xF0\x9F\x98\x80" "ab\xC3\xA9" "c");  // 😀 a b é c: 6 units
  EXPECT_EQ(text.utf16Length(), 6U);
  ui::TextAttributes marked;
  marked.backgroundColor = ui::Color::rgba(1, 0, 0);
  // Unit 1 is the second half of the emoji's surrogate pair. The next range would end at 7, beyond
  // the length of 6. Both calls must leave the text unmarked, or the range comparison below fails.
  EXPECT_FALSE(text.addAttributesUTF16(marked, platform::UTF16Range{1, 2})) << "inside the emoji";
  EXPECT_FALSE(text.addAttributesUTF16(marked, platform::UTF16Range{5, 2})) << "past the end";
  // Units 0 to 2 are the emoji and a; unit 4 is é. The unmarked b at unit 3 keeps the two ranges
  // apart.
  ASSERT_TRUE(text.addAttributesUTF16(marked, platform::UTF16Range{0, 3}));
  ASSERT_TRUE(text.addAttributesUTF16(marked, platform::UTF16Range{4, 1}));
  EXPECT_EQ(backgroundRanges(text), (std::vector<platform::UTF16Range>{{0, 3}, {4, 1}}));
  EXPECT_EQ(text.string(), "\xF0\x9F\x98\x80" "ab\xC3\xA9" "c");
}

// At 10 points a character is 5 wide and a line 12 high.
TEST(TextMeasurementWrapping, ByCharacterBreaksInsideWordsWhereByWordKeepsThemWhole) {
  ui::TextAttributes font;
  font.font = ui::Font::systemFont(10);
  const struct {
    std::string text;
    double width;
    ui::TextMeasurement::Wrapping wrapping;
    ui::Size expected;
  } cases[] = {
      {"abcdefgh", 20, ui::TextMeasurement::Wrapping::byCharacter, {20, 24}},
      {"abcdefgh", 20, ui::TextMeasurement::Wrapping::byWord, {20, 12}},
      {"ab cd", 20, ui::TextMeasurement::Wrapping::byCharacter, {20, 24}},
      {"ab cd", 20, ui::TextMeasurement::Wrapping::byWord, {10, 24}},
      {"abc\nd", 100, ui::TextMeasurement::Wrapping::byCharacter, {15, 24}},
  };
  // Four characters fill a width of 20, so eight take two lines by character. By word, the single
  // long word stays on one line and its 40 points are reported as 20, the width given. "ab cd"
  // needs 25, so it breaks into "ab c" and "d" by character but "ab" and "cd" by word, hence the
  // width of 10.
  for (const auto& c : cases) {
    const auto size = ui::TextMeasurement::boundingSize(ui::AttributedString(c.text, font), c.width, 0, c.wrapping);
    EXPECT_EQ(size, c.expected) << c.text << " in " << c.width;
  }
}

TEST(StackViewRoom, AHiddenArrangedViewTakesNoRoomNorSpacing) {
  ui::StackView stack;
  stack.setAxis(ui::View::Axis::vertical);
  stack.setSpacing(2);
  std::vector<std::shared_ptr<ui::Label>> labels;
  for (const char* text : {"one", "two", "three"}) {
    auto label = std::make_shared<ui::Label>();
    label->setFont(ui::Font::systemFont(10));
    label->setText(text);
    stack.addArrangedSubview(label);
    labels.push_back(label);
  }
  // Three lines of 12 plus two gaps of 2 make 40, and the five letters of "three" make 25. Hiding
  // the middle label removes one line and one gap, leaving 26.
  EXPECT_EQ(stack.intrinsicContentSize(), (ui::Size{25, 40}));
  labels[1]->setHidden(true);
  EXPECT_EQ(stack.intrinsicContentSize(), (ui::Size{25, 26}));
  labels[0]->setHidden(true);
  labels[2]->setHidden(true);
  EXPECT_EQ(stack.intrinsicContentSize(), (ui::Size{0, 0}));
}

TEST(ImageInsetDrawing, TheCanvasGrowsByTheInsetAtTheSourcesScale) {
  const auto icon = ui::Image::make("icon", {20, 20}, 3);
  const auto drawn = ui::Image::drawnWithInset(icon, 10);
  ASSERT_TRUE(drawn);
  // The inset applies on both sides of each axis: 20 + 2 * 10 = 40.
  EXPECT_EQ(drawn->size(), (ui::Size{40, 40}));
  EXPECT_EQ(drawn->scale(), 3);
  EXPECT_EQ(drawn->insetSource(), icon);
  EXPECT_EQ(drawn->inset(), 10);
  EXPECT_FALSE(ui::Image::drawnWithInset(nullptr, 10));
}

TEST(ImageBitmapCopy, KeepsThePixelsAtTheGivenScaleAndOrientation) {
  // The name and the template mode are set so that the checks below can show the copy dropping
  // both.
  const auto named = ui::Image::make("photo", {300, 200}, 2)->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate);
  const struct {
    double scale;
    ui::ImageOrientation orientation;
    ui::Size size;
  } cases[] = {{2, ui::ImageOrientation::up, {300, 200}},
               {4, ui::ImageOrientation::left, {150, 100}},
               // No scale keeps the source's.
               {0, ui::ImageOrientation::down, {300, 200}}};
  // The pixel count stays fixed while the scale changes the size in points: 300 by 200 at scale 2
  // is 600 by 400 pixels, which at scale 4 is 150 by 100. The left orientation does not swap width
  // and height.
  for (const auto& each : cases) {
    const auto copy = ui::Image::copyingBitmap(*named, each.scale, each.orientation);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, named);
    EXPECT_EQ(copy->size(), each.size) << each.scale;
    EXPECT_EQ(copy->scale(), each.scale > 0 ? each.scale : 2);
    EXPECT_EQ(copy->imageOrientation(), each.orientation);
    EXPECT_EQ(copy->data(), named->data());
    EXPECT_FALSE(copy->name());
    EXPECT_EQ(copy->renderingMode(), ui::ImageRenderingMode::automatic);
  }
}

TEST(FontBoldVariant, TheSystemFaceHasOneAndAFaceWithoutABoldFaceHasNone) {
  const auto bold = ui::Font::systemFont(15).fontDescriptor().withSymbolicTraits({.bold = true});
  ASSERT_TRUE(bold);
  // Size 0 keeps the descriptor's own size, here 15.
  EXPECT_EQ(ui::Font::withDescriptor(*bold, 0), ui::Font::boldSystemFont(15));
  ui::AssetCatalog::shared().registerFont("Quill-Regular");
  const auto quill = ui::Font::named("Quill-Regular", 15);
  ASSERT_TRUE(quill);
  EXPECT_FALSE(quill->fontDescriptor().withSymbolicTraits({.bold = true})) << "the family has no bold face";
  ui::AssetCatalog::shared().reset();
}

}  // namespace
