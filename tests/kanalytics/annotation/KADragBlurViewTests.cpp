/*
 * Exercises a draggable box that shows a blocky copy of the picture lying beneath it. The fixture
 * supplies a 400-point canvas and sets the screen scale to 1, so points and pixels coincide and
 * expected values can be worked out by hand. Drags go through the shared pan helper, a began event
 * followed by a changed one, and the checks then read the box's frame, its corner handles and the
 * contents rectangle of its inner area. The picture tests compare averaged blocks with the colours
 * of a computed gradient.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>

#include "KAnalytics/BugSquashKit/KACanvasView.h"
#include "KAnalytics/BugSquashKit/KADragBlurView.h"
#include "platform/graphics/ImageContext.h"
#include "platform/graphics/ViewRendering.h"
#include "platform/images/RGBAPixels.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "tests/kanalytics/annotation/AnnotationTouch.h"

namespace kanalytics {
namespace {

using platform::images::RGBAPixels;
using platform::ui::GestureRecognizerState;
using platform::ui::Point;
using platform::ui::Rect;
using testing::pan;

// A picture whose red is the column and green four times the row: block averages are easy to
// work out by hand.
std::shared_ptr<const platform::ui::Image> gradient(std::uint32_t width, std::uint32_t height) {
  RGBAPixels pixels{width, height, {}};
  // Both channels are cut to eight bits, so red starts again from 0 at column 256 and green at row
  // 64 (4 * 64 = 256). Pictures whose colours are checked stay below those sizes, as 100 by 50 and
  // 200 by 60 do; the 400 by 200 one serves for its proportions.
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x)
      pixels.bytes.insert(pixels.bytes.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(4 * y), 0, 255});
  return platform::ui::Image::fromData(pixels.encodePNG(), {double(width), double(height)}, 1);
}

class KADragBlurViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& application = platform::ui::Application::shared();
    // The application object is shared between tests, so the old device facts are kept here and
    // put back in TearDown. Otherwise the scale of 1 would carry over into later tests.
    savedFacts = application.device();
    auto facts = savedFacts;
    facts.screenScale = 1;
    application.setDevice(facts);
    overlay = std::make_shared<KACanvasView>(Rect{0, 0, 400, 400});
  }
  void TearDown() override { platform::ui::Application::shared().setDevice(savedFacts); }

  std::shared_ptr<KADragBlurView> addBox(Rect frame) {
    auto box = KADragBlurView::make(frame);
    overlay->addSubview(box);
    return box;
  }

  platform::ui::DeviceFacts savedFacts;
  std::shared_ptr<KACanvasView> overlay;
};

TEST_F(KADragBlurViewTest, ASmallFrameGrowsToFiftyAndTheBracketsAndAreaFollowTheSize) {
  auto box = KADragBlurView::make({10, 10, 30, 30});
  EXPECT_EQ(box->frame(), (Rect{10, 10, 50, 50}));
  // The bracket line runs 9.375 in from the edge and is 6 wide, so its inner side is at 9.375 + 3
  // = 12.375. The area starts there and leaves the same margin opposite: 50 - 2 * 12.375 = 25.25.
  EXPECT_EQ(box->blurView()->frame(), (Rect{12.375, 12.375, 25.25, 25.25}));
  EXPECT_FALSE(box->blurView()->isUserInteractionEnabled());
  EXPECT_EQ(box->subviews().front(), box->blurView());
  EXPECT_EQ(box->dragpointsArray()[3]->center(), (Point{37.5, 37.5}));
  const auto& bracket = box->bracketLayer()->path->elements;
  ASSERT_EQ(bracket.size(), 12U);
  // Twelve elements are three for each of the four corners, so index 4 is the middle of the second
  // group, the top right corner.
  EXPECT_EQ(bracket[0].point, (Point{21.875, 9.375}));
  EXPECT_EQ(bracket[4].point, (Point{50 - 9.375, 9.375}));
  EXPECT_EQ(box->bracketLayer()->lineWidth, 6);
  EXPECT_FALSE(box->isSelected());
  EXPECT_FALSE(box->bracketLayer()->hidden);  // visible until first unselected
}

TEST_F(KADragBlurViewTest, CornerDragsFollowTheTableAndStopAtTheMinimum) {
  struct Case {
    int corner;
    Point finger;
    Rect frame;
  };
  // The box starts at (100, 100, 100, 100); handle centres lie 12.5 in from each edge.
  const Case cases[] = {
      {3, {250, 230}, {100, 100, 162.5, 142.5}},
      {3, {50, 50}, {100, 100, 50, 50}},           // past the top-left corner
      {0, {300, 112.5}, {150, 100, 50, 100}},      // stops at the neighbour's centre minus 37.5
      {0, {80, 60}, {67.5, 47.5, 132.5, 152.5}},
      {1, {250, 80}, {100, 67.5, 162.5, 132.5}},
      {2, {80, 250}, {67.5, 100, 132.5, 162.5}},
  };
  // Take corner 3 with the finger at (250, 230): the handle's centre goes there and the box's
  // edges lie 12.5 beyond it, at 262.5 and 242.5, which makes 162.5 by 142.5 from the unmoved
  // corner (100, 100). For corner 0 it is (200, 200) that stays put.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.corner);
    auto box = addBox({100, 100, 100, 100});
    const auto handle = box->dragpointsArray()[c.corner];
    pan(handle, *overlay, handle->convertToWindow({12.5, 12.5}), GestureRecognizerState::began);
    EXPECT_EQ(box->draggedDragpointIndex(), c.corner);
    pan(handle, *overlay, c.finger, GestureRecognizerState::changed);
    EXPECT_EQ(box->frame(), c.frame);
    EXPECT_EQ(box->frameWidth(), c.frame.width());
    EXPECT_EQ(box->dragpointsArray()[3]->center(), (Point{c.frame.width() - 12.5, c.frame.height() - 12.5}));
    // Taken off so that the next case starts on a canvas holding just its own box.
    box->removeFromSuperview();
  }
}

TEST_F(KADragBlurViewTest, TheAreaShowsThePartOfThePictureUnderIt) {
  overlay->setFrame({0, 0, 400, 200});
  auto box = KADragBlurView::make({200, 100, 100, 100});
  box->setBackgroundImage(gradient(400, 200));
  overlay->addSubview(box);
  // The rectangle is in fractions of the picture, which is as large as the canvas: the area's left
  // edge is 200 + 12.375 = 212.375 of 400, and its width 100 - 2 * 12.375 = 75.25 of 400.
  const Rect part = box->blurView()->layer().contentsRect;
  EXPECT_DOUBLE_EQ(part.minX(), 212.375 / 400);
  EXPECT_DOUBLE_EQ(part.minY(), 112.375 / 200);
  EXPECT_DOUBLE_EQ(part.width(), 75.25 / 400);
  EXPECT_DOUBLE_EQ(part.height(), 75.25 / 200);
  pan(box, *overlay, {250, 150}, GestureRecognizerState::began);
  EXPECT_TRUE(box->isSelected());
  // The box follows the translation (50, -100) and not the finger, which has moved just 10: 200 +
  // 50 = 250 and 100 - 100 = 0.
  pan(box, *overlay, {260, 150}, GestureRecognizerState::changed, {50, -100});
  EXPECT_EQ(box->frame(), (Rect{250, 0, 100, 100}));
  EXPECT_DOUBLE_EQ(box->blurView()->layer().contentsRect.minX(), 262.375 / 400);
  EXPECT_EQ(box->draggedDragpointIndex(), KADragBlurView::kNotFound);
}

TEST_F(KADragBlurViewTest, ThePictureIsAveragedInBlocksOfTwentyFiveFromTheCentre) {
  auto box = KADragBlurView::make({0, 0, 100, 100});
  box->setBackgroundImage(gradient(100, 50));
  const auto pixels = RGBAPixels::of(*box->blurredBackgroundImage());
  ASSERT_TRUE(pixels);
  ASSERT_EQ(pixels->width, 100U);
  // Blocks laid from (150, 150) in steps of 25 start at 0, 25, 50 and 75 on both axes; a block
  // of columns a..a+24 averages red a + 12, of rows b..b+24 green 4 (b + 12).
  for (std::uint32_t y = 0; y < 50; y += 7) {
    for (std::uint32_t x = 0; x < 100; x += 9) {
      const auto pixel = pixels->pixel(x, y);
      // The integer division finds the start of the block: column 36 gives 36 / 25 * 25 = 25 and
      // so red 37, and row 28 gives green 4 * (25 + 12) = 148.
      EXPECT_EQ(pixel[0], x / 25 * 25 + 12) << x << "," << y;
      EXPECT_EQ(pixel[1], 4 * (y / 25 * 25 + 12)) << x << "," << y;
    }
  }
  const auto kept = box->blurredBackgroundImage();
  // A null picture is ignored: the same blurred image object and the earlier picture both stay.
  box->setBackgroundImage(nullptr);
  EXPECT_EQ(box->blurredBackgroundImage(), kept);
  EXPECT_TRUE(box->backgroundImage());
}

TEST_F(KADragBlurViewTest, ABoxInTheCornerShowsThePixelsThatLieUnderIt) {
  const auto picture = gradient(200, 60);
  overlay->setFrame({0, 0, 200, 60});
  auto shown = std::make_shared<platform::ui::ImageView>(overlay->bounds());
  shown->setImage(picture);
  overlay->addSubview(shown);
  auto box = KADragBlurView::make({0, 0, 80, 50});
  box->setBackgroundImage(picture);
  overlay->addSubview(box);
  // This centre gives the frame (120, 10, 80, 50) and an area from (132.375, 22.375) to (187.625,
  // 47.625). The three points checked below lie inside it, two of them close to opposite corners.
  box->setCenter({160, 35});  // the lower right corner
  box->reloadBlur();
  // Unselecting hides the brackets and handles, so they are not drawn into the picture compared
  // below.
  box->unselect();
  platform::graphics::ImageContext context(overlay->bounds().size, false, 1);
  platform::graphics::ViewRendering::drawViewHierarchy(*overlay, context, overlay->bounds());
  const auto drawn = context.pixels();
  const auto blocks = RGBAPixels::of(*box->blurredBackgroundImage());
  for (const Point p : {Point{135, 25}, Point{170, 40}, Point{186, 46}}) {
    const auto at = drawn.pixel(p.x, p.y);
    const auto expected = blocks->pixel(p.x, p.y);
    EXPECT_EQ(at, expected) << p.x << "," << p.y;
  }
  EXPECT_EQ(drawn.pixel(100, 5)[0], 100);  // outside the box the picture is as it was
}

TEST_F(KADragBlurViewTest, ATapSelectsAnUnselectedBoxAndBringsItToTheFront) {
  auto box = addBox({100, 100, 100, 100});
  auto later = std::make_shared<platform::ui::View>(Rect{0, 0, 400, 400});
  // Added after the box, this view lies over it until the tap brings the box to the end of the
  // subviews.
  overlay->addSubview(later);
  box->unselect();
  EXPECT_TRUE(box->bracketLayer()->hidden);
  EXPECT_TRUE(box->dragpointsArray()[0]->isHidden());
  EXPECT_TRUE(box->tapGR()->recognizeTap(box, {150, 150}));
  EXPECT_TRUE(box->isSelected());
  EXPECT_EQ(overlay->subviews().back(), box);
  // The recogniser is switched off while the box is selected, so a second tap is refused.
  EXPECT_FALSE(box->tapGR()->isEnabled());
  EXPECT_FALSE(box->tapGR()->recognizeTap(box, {150, 150}));
}

}  // namespace
}  // namespace kanalytics
