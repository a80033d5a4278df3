/*
 * Exercises a freehand sketch view by feeding it touches and reading back the path it builds, the
 * area it asks to redraw, the calls its delegate gets and the pixels it draws. The helpers down,
 * move and up stand for one finger, and a stroke needs down first because its first point depends
 * on where the touch began.
 */
#include <gtest/gtest.h>

#include <memory>

#include "KAnalytics/BugSquashKit/KADrawingView.h"
#include "platform/graphics/ImageContext.h"
#include "platform/graphics/ViewRendering.h"
#include "platform/ui/Touch.h"

namespace kanalytics {
namespace {

using platform::ui::PathElement;
using platform::ui::Point;
using platform::ui::Rect;
using platform::ui::Touch;
using platform::ui::TouchPhase;

// Counts what the sketch tells.
class StrokeCounter : public lineDrawingProtocol {
 public:
  void linetouchBegan() override { ++began; }
  void linetouchEnd() override { ++ended; }
  int began = 0;
  int ended = 0;
};

class KADrawingViewTest : public ::testing::Test {
 protected:
  void SetUp() override { sketch->setDelegate(counter); }

  void down(Point at) { sketch->touchesBegan({Touch(sketch, at, at, TouchPhase::began)}); }
  // A touch takes its present location first and the previous one second, hence the swapped order.
  void move(Point from, Point to) { sketch->touchesMoved({Touch(sketch, to, from, TouchPhase::moved)}); }
  void up(Point at) { sketch->touchesEnded({Touch(sketch, at, at, TouchPhase::ended)}); }

  std::shared_ptr<KADrawingView> sketch = std::make_shared<KADrawingView>(Rect{0, 0, 200, 200});
  std::shared_ptr<StrokeCounter> counter = std::make_shared<StrokeCounter>();
};

TEST_F(KADrawingViewTest, MovesUnderFivePointsAreDroppedAndFiveMakesACurveSegment) {
  EXPECT_EQ(sketch->lineWidth(), 2.5);
  down({10, 10});
  EXPECT_EQ(sketch->annotationStarting(), (Rect{10, 10, 1, 1}));
  EXPECT_TRUE(sketch->path().elements.empty());  // a tap draws nothing
  move({10, 10}, {14.9, 10});
  EXPECT_TRUE(sketch->path().elements.empty());
  EXPECT_FALSE(sketch->lastDisplayRequest());
  // The previous location is just 3 away, so it is the distance from the touch-down, 15 - 10 = 5,
  // that lets this move through. The curve runs between midpoints, (10 + 12) / 2 = 11 and (12 +
  // 15) / 2 = 13.5.
  move({12, 10}, {15, 10});  // exactly 5 from the touch-down point
  const auto& path = sketch->path().elements;
  ASSERT_EQ(path.size(), 2U);
  EXPECT_EQ(path[0].type, PathElement::Type::moveTo);
  EXPECT_EQ(path[0].point, (Point{11, 10}));  // between the touch-down and the previous location
  EXPECT_EQ(path[1].type, PathElement::Type::quadCurveTo);
  EXPECT_EQ(path[1].point, (Point{13.5, 10}));
  EXPECT_EQ(path[1].control, (Point{12, 10}));
  // The segment's box, 11..13.5 by 10..10, grown by twice the line width.
  EXPECT_EQ(*sketch->lastDisplayRequest(), (Rect{6, 5, 12.5, 10}));
  up({15, 10});
  EXPECT_EQ(counter->began, 1);
  EXPECT_EQ(counter->ended, 1);
}

TEST_F(KADrawingViewTest, StrokesShareOnePathButAreNotJoined) {
  down({10, 10});
  move({10, 10}, {20, 10});
  move({20, 10}, {30, 10});
  up({30, 10});
  down({100, 100});
  move({100, 100}, {100, 110});
  const auto& path = sketch->path().elements;
  // Every move that counts adds a moveTo and a curve: two moves in the first stroke make four
  // elements, so index 4 opens the second stroke.
  ASSERT_EQ(path.size(), 6U);
  EXPECT_EQ(path[4].type, PathElement::Type::moveTo);
  EXPECT_EQ(path[4].point, (Point{100, 100}));  // starts at its own touch-down, not at the last stroke
}

TEST_F(KADrawingViewTest, DrawsItsPathInBlackOverItsBackground) {
  sketch->setBackgroundColor(platform::ui::Color());
  down({10, 50});
  for (double x = 20; x <= 100; x += 10) move({x - 10, 50}, {x, 50});
  platform::graphics::ImageContext context({200, 200}, false, 1);
  platform::graphics::ViewRendering::drawViewHierarchy(*sketch, context, {0, 0, 200, 200});
  const auto pixels = context.pixels();
  EXPECT_EQ(pixels.pixel(50, 50)[3], 255);
  EXPECT_EQ(pixels.pixel(50, 50)[0], 0);
  // Ten points below the stroke, far beyond half its width of 2.5, so nothing is painted there.
  EXPECT_EQ(pixels.pixel(50, 60)[3], 0);
  EXPECT_FALSE(sketch->empty());
  sketch->clear();
  EXPECT_TRUE(sketch->path().elements.empty());
  // Clearing asks for the whole view to be redrawn, since the old strokes may lie anywhere in it.
  EXPECT_EQ(*sketch->lastDisplayRequest(), sketch->bounds());
}

}  // namespace
}  // namespace kanalytics
