/*
 * Checks the geometry of views, touches and paths with small hand-computed figures. The anchor
 * test moves and turns a view and then asks for the same points in both directions and through hit
 * testing. The touch test calls a recording view's handlers directly, without hit testing, and the
 * path test asks about points in nested squares.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/ui/BezierPath.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"

namespace {

using platform::ui::AffineTransform;
using platform::ui::Point;
using platform::ui::Rect;
using platform::ui::Touch;
using platform::ui::TouchPhase;
using platform::ui::View;

// Rotated coordinates carry rounding errors from sine and cosine, so they are compared with a
// tolerance.
void expectNear(Point actual, Point expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-9);
  EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

TEST(ViewAnchorPoint, KeepsThePositionAndTurnsTheViewAboutIt) {
  auto root = std::make_shared<View>(Rect{0, 0, 300, 300});
  auto strip = std::make_shared<View>(Rect{0, 0, 100, 50});
  root->addSubview(strip);
  // The anchor is a fraction of the size: 0.25 x 100 and 0.5 x 50 are both 25, so a position of
  // (100, 100) puts the origin at (75, 75).
  strip->setAnchorPoint({0.25, 0.5});
  strip->setPosition({100, 100});
  EXPECT_EQ(strip->frame(), (Rect{75, 75, 100, 50}));
  // Changing the anchor keeps the position and moves the frame instead: x becomes 100 - 50 = 50.
  strip->setAnchorPoint({0.5, 0.5});
  EXPECT_EQ(strip->position(), (Point{100, 100}));
  EXPECT_EQ(strip->frame(), (Rect{50, 75, 100, 50}));

  // The anchor is now the middle of the left edge, (0, 25) in the strip's own coordinates, and the
  // quarter turn goes about it.
  strip->setAnchorPoint({0, 0.5});
  strip->setTransform(AffineTransform::rotation(std::acos(-1) / 2));
  // The anchor stays put; a point 10 right of it now lies 10 below it.
  expectNear(strip->convertToSuperview({0, 25}), {100, 100});
  expectNear(strip->convertToSuperview({10, 25}), {100, 110});
  expectNear(strip->convertFromWindow({100, 110}), {10, 25});
  // Turned, the strip covers x 75 to 125 and y 100 to 200. The second point would lie in the
  // unturned strip but now falls to the root.
  EXPECT_EQ(root->hitTest({100, 140}), strip);
  EXPECT_EQ(root->hitTest({140, 100}), root);
}

// Records what reaches it.
class TouchRecorder : public View {
 public:
  using View::View;
  // Reads the first touch unchecked, so the list passed in must not be empty.
  void touchesBegan(const std::vector<Touch>& touches) override { began.push_back(touches[0].locationInView(*this)); }
  void touchesMoved(const std::vector<Touch>& touches) override {
    moved.push_back(touches[0].previousLocationInView(*this));
  }
  std::vector<Point> began;
  std::vector<Point> moved;
};

TEST(ViewTouches, LocationsComeInTheAskingViewsCoordinates) {
  auto root = std::make_shared<View>(Rect{0, 0, 300, 300});
  auto pad = std::make_shared<TouchRecorder>(Rect{20, 30, 100, 100});
  root->addSubview(pad);
  pad->touchesBegan({Touch(pad, {25, 35}, {25, 35}, TouchPhase::began)});
  // The previous location is read here, so the move to 40 does not show: 25 - 20 and 35 - 30 again
  // give (5, 5).
  pad->touchesMoved({Touch(pad, {40, 35}, {25, 35}, TouchPhase::moved)});
  ASSERT_EQ(pad->began.size(), 1U);
  EXPECT_EQ(pad->began[0], (Point{5, 5}));
  EXPECT_EQ(pad->moved[0], (Point{5, 5}));
  pad->setNeedsDisplayInRect({1, 2, 3, 4});
  EXPECT_EQ(*pad->lastDisplayRequest(), (Rect{1, 2, 3, 4}));
}

TEST(BezierPath, EvenOddContainmentLeavesTheInnerFigureOut) {
  platform::ui::BezierPath path;
  // Both squares run the same way round, so a nonzero winding rule would fill the inner one. Under
  // the even-odd rule (5, 5) lies inside two outlines and is left out, while (1, 1) lies inside
  // one.
  for (const Rect r : {Rect{0, 0, 10, 10}, Rect{3, 3, 4, 4}}) {
    path.moveTo({r.minX(), r.minY()});
    path.addLineTo({r.maxX(), r.minY()});
    path.addLineTo({r.maxX(), r.maxY()});
    path.addLineTo({r.minX(), r.maxY()});
    path.closePath();
  }
  EXPECT_TRUE(path.containsPointEvenOdd({1, 1}));
  EXPECT_FALSE(path.containsPointEvenOdd({5, 5}));
  EXPECT_FALSE(path.containsPointEvenOdd({11, 5}));
  EXPECT_TRUE(platform::ui::BezierPath::withRect({0, 0, 2, 2}).containsPointEvenOdd({1, 1}));
}

}  // namespace
