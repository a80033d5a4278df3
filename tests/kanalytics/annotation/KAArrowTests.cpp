/*
 * Tests the arrow annotation, from the outline and the distance and angle helpers to the canvas
 * where arrows are drawn, selected, reshaped, recoloured and undone. An arrow is made by a touch
 * followed by a pan through began, changed and ended, and is then read from the end of the
 * canvas's array. Its view reaches 25 beyond the centre of each end handle, so a drag of 200 gives
 * a width of 250. The ends are compared in canvas coordinates, because each arrow view has its own
 * placement and direction.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "KAnalytics/BugSquashKit/KAArrowCanvasView.h"
#include "KAnalytics/BugSquashKit/KAArrowView.h"
#include "KAnalytics/BugSquashKit/KACanvasView.h"
#include "KAnalytics/BugSquashKit/KAMathLibrary.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Touch.h"
#include "tests/kanalytics/annotation/AnnotationTouch.h"

namespace kanalytics {
namespace {

using platform::ui::Color;
using platform::ui::GestureRecognizerState;
using platform::ui::PathElement;
using platform::ui::Point;
using platform::ui::Rect;
using testing::pan;

void expectNear(Point actual, Point expected, double tolerance = 1e-3) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// The closing element adds no corner, so it is left out and an arrow gives seven points.
std::vector<Point> corners(const platform::ui::BezierPath& path) {
  std::vector<Point> points;
  for (const auto& element : path.elements) {
    if (element.type != PathElement::Type::close) points.push_back(element.point);
  }
  return points;
}

TEST(KAArrowShape, SevenPointsAlongXWithTheHeadClampedBetweenTenAndFifty) {
  struct Case {
    Point head;  // only its distance from the tail (0, 25) counts
    double m;
  };
  // The head size m is a fifth of the length, held between 10 and 50: length 100 gives 20, 400
  // gives 80 cut to 50, 20 gives 4 raised to 10, and 50 gives exactly 10.
  for (const Case c : {Case{{100, 25}, 20}, Case{{0, 425}, 50}, Case{{20, 25}, 10}, Case{{50, 25}, 10}}) {
    SCOPED_TRACE(c.m);
    const auto path = KAArrowView::getArrowBezierPathBetween({0, 25}, c.head);
    const double d = std::hypot(c.head.x, c.head.y - 25);
    // The outline runs along x whatever the direction of the head, so {0, 425} also gives a level
    // arrow, 400 long. For d = 100 and m = 20 the upper side goes from (0, 24) through (84, 21)
    // and (80, 15) to the tip at (100, 25), and the lower side mirrors it about y = 25.
    const std::vector<Point> expected{{0, 24},
                                      {d - 0.8 * c.m, 25 - 0.2 * c.m},
                                      {d - c.m, 25 - 0.5 * c.m},
                                      {d, 25},
                                      {d - c.m, 25 + 0.5 * c.m},
                                      {d - 0.8 * c.m, 25 + 0.2 * c.m},
                                      {0, 26}};
    const auto points = corners(path);
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t i = 0; i < points.size(); ++i) expectNear(points[i], expected[i]);
    EXPECT_EQ(path.elements.back().type, PathElement::Type::close);
  }
}

TEST(KAMathLibrary, SinglePrecisionDistanceAndTheTruncatingAngle) {
  // The coordinates are narrowed to float before they are squared. The expected value does the
  // same because the comparison is exact, and a calculation in double would differ in the last
  // digits.
  EXPECT_EQ(KAMathLibrary::getDistanceBetween({0, 0}, {0.1, 0.2}),
            std::sqrt(static_cast<float>(0.1) * static_cast<float>(0.1) + static_cast<float>(0.2) * static_cast<float>(0.2)));
  // The first point's x is cut to 10 while the second keeps 10.7, so a vertical line still has a
  // sideways difference of 0.7. The angle is atan2(-0.7, 5), about -0.139, and not 0.
  EXPECT_DOUBLE_EQ(KAMathLibrary::getAngleInRadiansOf({10.7, 0}, {10.7, 5}),
                   std::atan2(static_cast<double>(-static_cast<float>(10.7 - 10)), 5.0));
  EXPECT_NE(KAMathLibrary::getAngleInRadiansOf({10.7, 0}, {10.7, 5}), 0);
  EXPECT_DOUBLE_EQ(KAMathLibrary::getAngleInDegreesOf({0, 0}, {0, 5}), 0);
  // Zero degrees points along positive y, and the sign runs against x: a point to the right gives
  // -90 and one to the left gives 90.
  EXPECT_DOUBLE_EQ(KAMathLibrary::getAngleInDegreesOf({0, 0}, {5, 0}), -90);
  EXPECT_DOUBLE_EQ(KAMathLibrary::getAngleInDegreesOf({0, 0}, {-5, 0}), 90);
  EXPECT_DOUBLE_EQ(KAMathLibrary::convertDegreeToRadian(180), 180 * 0.017453292519943295);
}

class KAArrowCanvasTest : public ::testing::Test {
 protected:
  // The canvas fills the overlay from its origin, so a point means the same in both. The overlay
  // is the top of the tree, which the pan helper needs to convert the finger's position.
  void SetUp() override {
    overlay = std::make_shared<KACanvasView>(Rect{0, 0, 400, 400});
    canvas = KAArrowCanvasView::make(overlay->bounds());
    overlay->addSubview(canvas);
  }

  // A finger put down at `from` and dragged to `to` on the empty canvas.
  std::shared_ptr<KAArrowView> draw(Point from, Point to) {
    // The touch comes before the pan, as with a real finger, and it also clears any earlier
    // selection. The new arrow is read only after the pan has ended.
    canvas->touchesBegan({platform::ui::Touch(canvas, from, from, platform::ui::TouchPhase::began)});
    pan(canvas, *overlay, from, GestureRecognizerState::began);
    pan(canvas, *overlay, to, GestureRecognizerState::changed);
    pan(canvas, *overlay, to, GestureRecognizerState::ended);
    return canvas->arrowsArray().back();
  }

  Point tailInCanvas(const KAArrowView& arrow) const { return arrow.convertPoint(arrow.leftDragpoint()->center(), *canvas); }
  Point headInCanvas(const KAArrowView& arrow) const { return arrow.convertPoint(arrow.rightDragpoint()->center(), *canvas); }

  std::shared_ptr<KACanvasView> overlay;
  std::shared_ptr<KAArrowCanvasView> canvas;
};

TEST_F(KAArrowCanvasTest, ALongDragPutsTheTailOnTheStartAndTheTipOnTheEnd) {
  const auto arrow = draw({100, 100}, {100, 300});
  EXPECT_EQ(arrow->frameWidth(), 250);
  // The anchor lies 25 into a width of 250, which is the centre of the tail handle. The arrow
  // therefore turns about the point where the drag began.
  EXPECT_EQ(arrow->anchorPoint(), (Point{25.0f / 250.0f, 0.5}));
  expectNear(tailInCanvas(*arrow), {100, 100});
  expectNear(headInCanvas(*arrow), {100, 300});
  EXPECT_TRUE(arrow->isSelected());
  EXPECT_EQ(canvas->selectedArrow(), arrow);
  EXPECT_TRUE(canvas->arrowLayer()->hidden);
  // A fifth of the 200 drawn, as in the outline's head size.
  EXPECT_FLOAT_EQ(arrow->arrowWidth(), 40);
}

TEST_F(KAArrowCanvasTest, AShortDragStillMakesAHundredWideArrowAnchoredOnTheStart) {
  canvas->touchesBegan({platform::ui::Touch(canvas, {100, 100}, {100, 100}, platform::ui::TouchPhase::began)});
  pan(canvas, *overlay, {100, 100}, GestureRecognizerState::began);
  pan(canvas, *overlay, {112, 100}, GestureRecognizerState::changed);
  EXPECT_EQ(canvas->tempArrowView()->bounds().width(), 20);  // the preview is never shorter
  pan(canvas, *overlay, {112, 100}, GestureRecognizerState::ended);
  const auto arrow = canvas->arrowsArray().back();
  EXPECT_EQ(arrow->bounds().width(), 100);
  // A drag of 12 asks for 12 + 50 = 62, which is raised to 100, but the anchor is still reckoned
  // from 62. It is about 0.403, or 40.3 into the view, so it lies some 15.3 right of the tail
  // handle's centre at 25.
  EXPECT_EQ(arrow->anchorPoint(), (Point{25.0f / 62.0f, 0.5}));
  EXPECT_EQ(arrow->position(), (Point{100, 100}));
  // A width of 100 less 25 at either end leaves 50 between the handles.
  EXPECT_NEAR(headInCanvas(*arrow).x - tailInCanvas(*arrow).x, 50, 1e-3);
  // The anchor lies 25 · (100 / L - 1) right of the tail handle's centre.
  EXPECT_NEAR(100 - tailInCanvas(*arrow).x, 25 * (100 / 62.0 - 1), 1e-3);
  EXPECT_FLOAT_EQ(arrow->arrowWidth(), 10);
}

TEST_F(KAArrowCanvasTest, DraggingAHandleKeepsTheOtherEndAndNeverGoesBelowFifty) {
  const auto arrow = draw({100, 100}, {300, 100});
  const auto head = arrow->rightDragpoint();
  pan(head, *overlay, {300, 100}, GestureRecognizerState::began);
  pan(head, *overlay, {300, 250}, GestureRecognizerState::changed);
  expectNear(tailInCanvas(*arrow), {100, 100});
  expectNear(headInCanvas(*arrow), {300, 250}, 1);
  // The finger is now only 10 from the tail. The arrow keeps its smallest width of 100, so the
  // head stops 50 from the tail in the finger's direction, at (150, 100).
  pan(head, *overlay, {110, 100}, GestureRecognizerState::changed);
  EXPECT_EQ(arrow->bounds().width(), 100);
  expectNear(tailInCanvas(*arrow), {100, 100});
  expectNear(headInCanvas(*arrow), {150, 100}, 1e-2);

  // Now the head is the fixed end, standing where the last step left it, at (150, 100).
  const auto tail = arrow->leftDragpoint();
  pan(tail, *overlay, {100, 100}, GestureRecognizerState::began);
  pan(tail, *overlay, {150, 300}, GestureRecognizerState::changed);
  expectNear(headInCanvas(*arrow), {150, 100}, 1e-2);
  expectNear(tailInCanvas(*arrow), {150, 300}, 1);
}

TEST_F(KAArrowCanvasTest, ABodyDragMovesTheArrowByTheTranslation) {
  const auto arrow = draw({100, 100}, {300, 100});
  pan(arrow, *overlay, {200, 100}, GestureRecognizerState::began);
  pan(arrow, *overlay, {230, 140}, GestureRecognizerState::changed, {30, 40});
  expectNear(tailInCanvas(*arrow), {130, 140});
  // The translation is set back to zero once applied. If it stayed at (30, 40), the next change
  // would move the arrow by that amount again.
  EXPECT_EQ(testing::panOf(*arrow)->translationInView(), (Point{0, 0}));
}

TEST_F(KAArrowCanvasTest, SelectionIsExclusiveAndATouchOnTheEmptyCanvasClearsIt) {
  const auto first = draw({50, 50}, {250, 50});
  const auto second = draw({50, 200}, {250, 200});
  // Drawing the second arrow took the selection away from the first.
  EXPECT_FALSE(first->isSelected());
  EXPECT_TRUE(second->isSelected());
  first->select();
  EXPECT_FALSE(second->isSelected());
  EXPECT_EQ(canvas->selectedArrow(), first);
  EXPECT_EQ(canvas->subviews().back(), first);  // brought to the front
  EXPECT_TRUE(first->leftDragpoint()->isHidden() == false);
  canvas->touchesBegan({platform::ui::Touch(canvas, {300, 350}, {300, 350}, platform::ui::TouchPhase::began)});
  EXPECT_FALSE(first->isSelected());
  EXPECT_EQ(canvas->selectedArrow(), nullptr);
  EXPECT_TRUE(first->leftDragpoint()->isHidden());
  // An unselected arrow has the default-constructed colour as its stroke, so the outline goes
  // along with the handles.
  EXPECT_EQ(first->arrowLayer()->strokeColor, Color());

  // Undo removes the arrow drawn last, not the one selected last or standing in front: the first
  // arrow was both of these, yet the second is taken away.
  canvas->undolastArrow();
  EXPECT_EQ(canvas->arrowsArray().size(), 1U);
  EXPECT_EQ(second->superview(), nullptr);
}

TEST_F(KAArrowCanvasTest, HitsOnTheBandShapeOrHiddenHandleSquaresSelectOthersFallThrough) {
  const auto arrow = draw({100, 100}, {300, 100});
  // A hit in pointInside selects the arrow, so it must start unselected, and be unselected again
  // between probes, for each check to show what its own probe did.
  arrow->unselect();
  ASSERT_TRUE(arrow->leftDragpoint()->isHidden());
  // The arrow's own coordinates: tail handle centre (25, 25), tip at (225, 25).
  EXPECT_FALSE(arrow->pointInside({120, 5}));
  // The probe at (120, 5) is 20 above the arrow's axis, so lying within the view's rectangle is
  // not enough to select it.
  EXPECT_FALSE(arrow->isSelected());
  EXPECT_EQ(overlay->hitTest({50, 80}), canvas);  // beside the arrow: the canvas below
  EXPECT_TRUE(arrow->pointInside({5, 5}));         // inside the hidden tail handle's square
  EXPECT_TRUE(arrow->isSelected());
  arrow->unselect();
  // With a length of 200 the head is 40 long and ends at x = 225. At 215, 10 behind the tip, it
  // reaches 5 to either side of the axis, so a point 4 off the axis is inside.
  EXPECT_TRUE(arrow->pointInside({215, 25 + 4}));  // inside the head
  arrow->unselect();
  EXPECT_EQ(overlay->hitTest({150, 101}), arrow);  // on the shaft's band
  EXPECT_TRUE(arrow->isSelected());
}

TEST_F(KAArrowCanvasTest, ANewColourRecolorsOnlyTheSelectedArrowAndLaterOnes) {
  const auto first = draw({50, 50}, {250, 50});
  const auto second = draw({50, 200}, {250, 200});
  const Color green = Color::rgba(0, 1, 0);
  // The second arrow is still selected from being drawn, so it alone changes. The canvas also
  // keeps the colour, which the third arrow then starts with.
  canvas->setFillColor(green);
  EXPECT_EQ(second->fillColor(), green);
  EXPECT_EQ(first->fillColor(), arrowDefaultFillColor());
  const auto third = draw({50, 300}, {250, 300});
  EXPECT_EQ(third->fillColor(), green);
  canvas->setStrokeColor(green);
  // The stroke colour reaches the selected arrow's handles, where it shows as the background of a
  // handle's first subview.
  EXPECT_EQ(third->rightDragpoint()->subviews().front()->backgroundColor(), green);
}

// Counts what the overlay tells.
class SubviewCounter : public viewChangeProtocol {
 public:
  void subviewChanged() override { ++count; }
  int count = 0;
};

TEST(KACanvasView, TellsItsDelegateOfEachAddedLayer) {
  auto overlay = std::make_shared<KACanvasView>(Rect{0, 0, 10, 10});
  auto counter = std::make_shared<SubviewCounter>();
  overlay->setDelegate(counter);
  overlay->addSubview(std::make_shared<platform::ui::View>());
  overlay->addSubview(std::make_shared<platform::ui::View>());
  // The delegate was set before both additions, so a count of 2 means one call for each added
  // view.
  EXPECT_EQ(counter->count, 2);
}

}  // namespace
}  // namespace kanalytics
