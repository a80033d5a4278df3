/*
 * Checks drawing by reading back single pixels: paths and images in a bitmap context, a screenshot
 * of a view tree, and a filter that averages blocks. Shapes are given in points and samples in
 * pixels, so the scale of a context links the two. A shared helper makes small test images from a
 * colour function and passes them through PNG encoding. Sample points lie away from edges, where
 * smoothing could blend colours.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>

#include "platform/graphics/ImageContext.h"
#include "platform/graphics/PixellateFilter.h"
#include "platform/graphics/ViewRendering.h"
#include "platform/images/RGBAPixels.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageJPEGEncoding.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layer.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace {

using platform::graphics::ImageContext;
using platform::graphics::PixellateFilter;
using platform::graphics::ViewRendering;
using platform::images::RGBAPixels;
using platform::ui::BezierPath;
using platform::ui::Color;
using platform::ui::Image;
using platform::ui::Rect;
using Pixel = std::array<std::uint8_t, 4>;

// The bytes are red, green, blue and alpha, in the order in which RGBAPixels stores them.
constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};
constexpr Pixel kClear{0, 0, 0, 0};

// A PNG image whose pixel (x, y) is given by `colour`.
template <class F>
std::shared_ptr<const Image> pngImage(std::uint32_t width, std::uint32_t height, F colour, double scale = 1) {
  // The bytes are appended row by row from the top, so y must be the outer loop.
  RGBAPixels pixels{width, height, {}};
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      const Pixel p = colour(x, y);
      pixels.bytes.insert(pixels.bytes.end(), p.begin(), p.end());
    }
  // The size is in points: 10 pixels at scale 2 make 5 points. PNG loses nothing, so tests can
  // compare colours exactly.
  return Image::fromData(pixels.encodePNG(), {width / scale, height / scale}, scale);
}

TEST(ImageContext, FillsEvenOddStrokesRoundAndGivesAPngImageAtItsScale) {
  // 20 by 10 points at scale 2 give the 40 by 20 pixels expected below.
  ImageContext context({20, 10}, false, 2);
  // Two nested squares: under the even-odd rule the inner one stays empty.
  BezierPath ring;
  for (const Rect r : {Rect{0, 0, 10, 10}, Rect{3, 3, 4, 4}}) {
    ring.moveTo({r.minX(), r.minY()});
    ring.addLineTo({r.maxX(), r.minY()});
    ring.addLineTo({r.maxX(), r.maxY()});
    ring.addLineTo({r.minX(), r.maxY()});
    ring.closePath();
  }
  // Both squares run in the same direction, so the non-zero rule would fill the inner one as well.
  // Only even-odd leaves the hole.
  context.fillPath(ring, Color::rgba(1, 0, 0), platform::ui::FillRule::evenOdd);
  BezierPath line;
  line.moveTo({14, 5});
  line.addLineTo({16, 5});
  context.strokePath(line, Color::rgba(0, 0, 1), 2, platform::ui::LineCap::round, platform::ui::LineJoin::round);

  const auto pixels = context.pixels();
  ASSERT_EQ(pixels.width, 40U);
  ASSERT_EQ(pixels.height, 20U);
  // Pixel (2, 2) is point (1, 1), between the squares. Pixel (10, 10) is point (5, 5), inside the
  // inner one, which spans 3 to 7.
  EXPECT_EQ(pixels.pixel(2, 2), kRed);
  EXPECT_EQ(pixels.pixel(10, 10), kClear);  // the hole
  EXPECT_EQ(pixels.pixel(30, 10), kBlue);
  // The round cap reaches one point past the line's end; a butt cap would not.
  EXPECT_EQ(pixels.pixel(32, 10), kBlue);
  // The line ends at x = 16 and the cap adds half the width of 2, which makes 17 points or 34
  // pixels. Pixel 35 lies just past it.
  EXPECT_EQ(pixels.pixel(35, 10), kClear);

  const auto image = context.image();
  EXPECT_EQ(image->size().width, 20);
  EXPECT_EQ(image->scale(), 2);
  const auto back = RGBAPixels::of(*image);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->bytes, pixels.bytes);
}

TEST(ImageContext, QuadraticCurvesBendTowardTheirControlPoint) {
  ImageContext context({40, 40}, false, 1);
  BezierPath curve;
  curve.moveTo({0, 30});
  // Halfway along, y is a quarter of 30 plus half of -10 plus a quarter of 30, which is 10. The
  // curve gets only half the way to its control point.
  curve.addQuadCurveTo({40, 30}, {20, -10});
  curve.closePath();
  context.fillPath(curve, Color::rgba(1, 0, 0), platform::ui::FillRule::nonZero);
  const auto pixels = context.pixels();
  // The curve's peak is at y = 10 over the middle.
  EXPECT_EQ(pixels.pixel(20, 12), kRed);
  EXPECT_EQ(pixels.pixel(20, 8), kClear);
  // The bounds take in the control point, so they start at y = -10 although the curve itself stops
  // at 10.
  EXPECT_EQ(curve.bounds(), (Rect{0, -10, 40, 40}));
}

TEST(ImageContext, DrawsPngAndJpegImagesScaledIntoARectangle) {
  const auto halves = pngImage(4, 2, [](auto x, auto) { return x < 2 ? kRed : kBlue; });
  const auto jpeg = Image::fromData(*platform::ui::jpegData(*halves, 1.0));
  ASSERT_TRUE(jpeg);
  for (const auto& image : {halves, jpeg}) {
    ImageContext context({40, 10}, true, 1);
    // Four source pixels are stretched over 20, so red and blue meet at x = 20. The samples at 12
    // and 27 stay clear of that seam.
    context.drawImage(*image, {10, 0, 20, 10});
    const auto pixels = context.pixels();
    EXPECT_EQ(pixels.pixel(5, 5), (Pixel{0, 0, 0, 255}));  // opaque contexts start black
    // The tolerance is for the JPEG round, which shifts colours slightly even at full quality.
    EXPECT_NEAR(pixels.pixel(12, 5)[0], 255, 8);
    EXPECT_NEAR(pixels.pixel(27, 5)[2], 255, 8);
    EXPECT_NEAR(pixels.pixel(27, 5)[0], 0, 8);
  }
}

TEST(ViewRendering, DrawsBackgroundsImagesShapeLayersWithTransformsAndSkipsHiddenViews) {
  auto window = std::make_shared<platform::ui::Window>(Rect{0, 0, 100, 100});
  window->setBackgroundColor(Color::rgba(1, 1, 1));
  auto box = std::make_shared<platform::ui::View>(Rect{10, 10, 20, 20});
  box->setBackgroundColor(Color::rgba(1, 0, 0));
  window->addSubview(box);
  // Covers the whole window and lies above the red box, so drawing it would turn the sample at
  // (15, 15) green.
  auto hidden = std::make_shared<platform::ui::View>(Rect{0, 0, 100, 100});
  hidden->setBackgroundColor(Color::rgba(0, 1, 0));
  hidden->setHidden(true);
  window->addSubview(hidden);
  auto picture = std::make_shared<platform::ui::ImageView>(Rect{50, 0, 40, 20});
  picture->setImage(pngImage(2, 1, [](auto x, auto) { return x == 0 ? kRed : kBlue; }));
  // The rectangle is in fractions of the image, not in pixels: the right half is stretched over
  // the full view. Without it the sample at (55, 10) would be red.
  picture->layer().contentsRect = {0.5, 0, 0.5, 1};  // only the blue half
  window->addSubview(picture);
  auto shape = std::make_shared<platform::ui::ShapeLayer>();
  shape->path = BezierPath::withRect({0, 0, 10, 10});
  shape->fillColor = Color::rgba(0, 0, 1);
  auto turned = std::make_shared<platform::ui::View>(Rect{50, 50, 20, 10});
  turned->layer().addSublayer(shape);
  turned->setAnchorPoint({0, 0.5});
  // The position says where the anchor point lies in the window. (50, 55) is the left middle of
  // the frame, so moving the anchor there does not shift the view.
  turned->setPosition({50, 55});
  turned->setTransform(platform::ui::AffineTransform::rotation(3.141592653589793 / 2));
  window->addSubview(turned);

  const auto shot = ViewRendering::screenshot(*window, 1);
  const auto pixels = RGBAPixels::of(*shot);
  ASSERT_TRUE(pixels);
  EXPECT_EQ(pixels->pixel(15, 15), kRed);
  EXPECT_EQ(pixels->pixel(40, 40), (Pixel{255, 255, 255, 255}));
  EXPECT_EQ(pixels->pixel(55, 10), kBlue);
  EXPECT_EQ(pixels->pixel(85, 10), kBlue);
  // Turned a quarter about its left middle (50, 55): the square now lies left of x = 55 and below y = 55.
  EXPECT_EQ(pixels->pixel(52, 58), kBlue);
  // This point would be blue if the transform were ignored, as the unturned square covers 50 to 60
  // both ways.
  EXPECT_EQ(pixels->pixel(58, 52), (Pixel{255, 255, 255, 255}));
}

TEST(PixellateFilter, AveragesSquareBlocksLaidFromTheCentre) {
  // Columns 0..9 alternate black and white; rows are all alike.
  const auto stripes = pngImage(10, 4, [](auto x, auto) {
    return x % 2 ? Pixel{255, 255, 255, 255} : Pixel{0, 0, 0, 255};
  });
  PixellateFilter filter;
  filter.inputScale = 4;
  // The centre is a corner where blocks meet, not the middle of a block, and it is counted in
  // pixels although the output has scale 2.
  filter.inputCenter = {5, 2};
  const auto out = filter.outputImage(*stripes, 2);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->scale(), 2);
  EXPECT_EQ(out->size().width, 5);
  const auto pixels = RGBAPixels::of(*out);
  ASSERT_TRUE(pixels);
  // Column blocks from x = 5 both ways: [0,1) [1,5) [5,9) [9,10); rows: [0,2) [2,4).
  // Block [0,1) holds one black pixel; [1,5) two white of four; [9,10) one white.
  EXPECT_EQ(pixels->pixel(0, 0)[0], 0);
  // Two white columns of four average 127.5, which rounds up to 128.
  EXPECT_EQ(pixels->pixel(3, 1)[0], 128);
  EXPECT_EQ(pixels->pixel(6, 3)[0], 128);
  EXPECT_EQ(pixels->pixel(9, 0)[0], 255);
  // An image made from a size and a scale alone gives no result, so callers must check before they
  // use the output.
  EXPECT_FALSE(filter.outputImage(*Image::bitmap({10, 10}, 1), 1));
}

}  // namespace
