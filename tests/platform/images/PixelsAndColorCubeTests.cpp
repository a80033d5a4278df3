/*
 * Checks pixel code against values small enough to work out by hand: PNG encoding and decoding,
 * colour lookup in a cube, and drawing an image into part of a canvas. The drawing test builds its
 * source and reads its result through the PNG codec, so a broken round trip makes it fail too.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/images/ColorCubeFilter.h"
#include "platform/images/ImageDrawing.h"
#include "platform/images/RGBAPixels.h"

namespace {

using platform::images::ColorCubeFilter;
using platform::images::RGBAPixels;

// The cube whose entry (r, g, b) is the colour r/n, g/n, b/n: the identity up to the grid's top.
std::vector<float> identityCube(std::size_t n) {
  // Red varies fastest, then green, then blue, so entry (r, g, b) starts at ((b * n + g) * n + r)
  // * 4. Dividing by n and not n - 1 makes the top entry 63/64 when n is 64.
  std::vector<float> cube;
  for (std::size_t b = 0; b < n; ++b)
    for (std::size_t g = 0; g < n; ++g)
      for (std::size_t r = 0; r < n; ++r) cube.insert(cube.end(), {float(r) / n, float(g) / n, float(b) / n, 1.0f});
  return cube;
}

TEST(RGBAPixels, PngRoundTripKeepsEveryPixelAndRefusesWhatIsNotAPng) {
  // The third pixel is blue with alpha 0: comparing all bytes exactly shows that colour survives
  // full transparency, which premultiplied storage would lose.
  const RGBAPixels pixels{2, 2, {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 40}};
  const auto png = pixels.encodePNG();
  ASSERT_FALSE(png.empty());
  const auto back = RGBAPixels::decodePNG(png);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 2U);
  EXPECT_EQ(back->height, 2U);
  EXPECT_EQ(back->bytes, pixels.bytes);

  EXPECT_FALSE(RGBAPixels::decodePNG({}));
  // Forty bytes cover the signature and the header chunk but no complete image data, so a valid
  // start is not enough.
  EXPECT_FALSE(RGBAPixels::decodePNG(platform::Data(png.begin(), png.begin() + 40)));
  EXPECT_TRUE((RGBAPixels{2, 2, {1, 2, 3}}.encodePNG().empty()));
}

TEST(ColorCubeFilter, LooksUpTrilinearlyClampsAtTheTopAndKeepsAlpha) {
  const ColorCubeFilter identity(64, identityCube(64));
  ASSERT_TRUE(identity.isValid());
  const RGBAPixels in{4, 1, {0, 0, 0, 255, 128, 64, 32, 200, 255, 255, 255, 255, 6, 250, 90, 0}};
  const auto out = identity.apply(in);
  ASSERT_TRUE(out);
  // White comes back as 251: its position 255/255 * 64 = 64 is clamped to the last entry, 63,
  // whose value is 63/64 * 255, about 251. The other channels lie below the clamp and keep their
  // values, and alpha bypasses the cube.
  const std::vector<std::uint8_t> expected = {0, 0, 0, 255, 128, 64, 32, 200, 251, 251, 251, 255, 6, 250, 90, 0};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(out->bytes[i], expected[i], 1) << i;

  // Two grid points per axis: the entry at 1/2 is white, so 1/4 lands half-way to it.
  std::vector<float> steps(2 * 2 * 2 * 4, 0.0f);
  for (std::size_t i = 0; i < 8; ++i) steps[i * 4 + 3] = 1;
  // Entry 7 is the corner (1, 1, 1), the only one that is not black.
  for (std::size_t c = 0; c < 3; ++c) steps[7 * 4 + c] = 1;
  const auto mixed = ColorCubeFilter(2, steps).apply({1, 1, {64, 64, 64, 255}});
  ASSERT_TRUE(mixed);
  // Each axis gives that corner a weight of about 1/2, so the result is 255 * 1/2 * 1/2 * 1/2,
  // about 32.
  EXPECT_NEAR(mixed->bytes[0], 255 * 0.125, 1.5);

  EXPECT_FALSE(ColorCubeFilter(64, std::vector<float>(10)).apply(in));
  // Four floats are the right amount for one entry, so it is the grid size of 1 that is refused:
  // there is no second point to interpolate towards.
  EXPECT_FALSE(ColorCubeFilter(1, std::vector<float>(4)).isValid());
  EXPECT_FALSE(identity.apply({2, 2, {1, 2, 3, 4}}));
}

}  // namespace

namespace {

TEST(ImageDrawing, DrawsThePixelsOverTheRectangleAndLeavesTheRestClear) {
  namespace ui = platform::ui;
  // Two pixels: red, then blue.
  const RGBAPixels source{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}};
  const auto image = ui::Image::fromData(source.encodePNG());
  ASSERT_TRUE(image);
  // Stretched over the canvas's right half at scale 2: 4 × 2 pixels, the first two clear.
  const auto drawn = platform::images::ImageDrawing::draw(*image, {2, 1}, 2, {1, 0, 1, 1});
  ASSERT_TRUE(drawn);
  EXPECT_EQ(drawn->size(), (ui::Size{2, 1}));
  EXPECT_EQ(drawn->scale(), 2);
  const auto pixels = RGBAPixels::decodePNG(drawn->data());
  ASSERT_TRUE(pixels);
  ASSERT_EQ(pixels->width, 4U);
  ASSERT_EQ(pixels->height, 2U);
  // Rows are 4 pixels of 4 bytes each, so (2, 1) starts at byte (1 * 4 + 2) * 4 = 24.
  const auto at = [&](std::size_t x, std::size_t y) {
    const auto offset = (y * 4 + x) * 4;
    return std::vector<std::uint8_t>(pixels->bytes.begin() + offset, pixels->bytes.begin() + offset + 4);
  };
  EXPECT_EQ(at(0, 0), (std::vector<std::uint8_t>{0, 0, 0, 0}));
  // The rectangle starts at x = 1, which is pixel column 2 at scale 2. Each source pixel fills one
  // column over both rows, so red is also found in the lower row.
  EXPECT_EQ(at(2, 1), (std::vector<std::uint8_t>{255, 0, 0, 255}));
  EXPECT_EQ(at(3, 0), (std::vector<std::uint8_t>{0, 0, 255, 255}));

  // An image without pixels gives a blank bitmap of the size asked.
  const auto blank = platform::images::ImageDrawing::draw(*ui::Image::make("icon", {10, 10}), {3, 3}, 2, {0, 0, 3, 3});
  EXPECT_EQ(blank->size(), (ui::Size{3, 3}));
  EXPECT_TRUE(blank->data().empty());
}

}  // namespace
