/*
 * Turns finger movement into one growing path of quadratic curves. A new touch resets the tracked
 * points; a long enough move shifts them along, appends a curve and marks its area for redrawing.
 * Drawing strokes the whole path, so a new colour or width also restyles earlier strokes.
 */
#include "KAnalytics/BugSquashKit/KADrawingView.h"

#include "platform/ui/DrawingContext.h"
#include "platform/ui/Touch.h"

namespace kanalytics {

using platform::ui::Rect;

namespace {

// Moves shorter than this many points (squared) add nothing, which smooths the stroke.
constexpr double kMinimumMoveSquared = 25;

}  // namespace

platform::ui::Point midPoint(platform::ui::Point p1, platform::ui::Point p2) {
  return {(p1.x + p2.x) / 2, (p1.y + p2.y) / 2};
}

KADrawingView::KADrawingView(Rect frame) : View(frame) {
  setBackgroundColor(platform::ui::Color::rgba(1, 1, 1));
  path_.kind = platform::ui::BezierPath::Kind::elements;
}

void KADrawingView::touchesBegan(const std::vector<platform::ui::Touch>& touches) {
  if (touches.empty()) return;
  if (auto delegate = delegate_.lock()) delegate->linetouchBegan();
  const auto& touch = touches.front();
  previousPoint_ = touch.previousLocationInView(*this);
  // Resetting both older points keeps the new stroke from starting at the end of the last one.
  previousPreviousPoint_ = previousPoint_;
  currentPoint_ = touch.locationInView(*this);
  annotationStarting_ = {currentPoint_.x, currentPoint_.y, 1, 1};
  touchesMoved(touches);
}

void KADrawingView::touchesMoved(const std::vector<platform::ui::Touch>& touches) {
  if (touches.empty()) return;
  const auto& touch = touches.front();
  const Point location = touch.locationInView(*this);
  const double dx = location.x - currentPoint_.x;
  const double dy = location.y - currentPoint_.y;
  // Measured from the last accepted point, so slow movement adds up: 3 across and 4 down gives 25,
  // which is kept.
  if (dx * dx + dy * dy < kMinimumMoveSquared) return;
  previousPreviousPoint_ = previousPoint_;
  previousPoint_ = touch.previousLocationInView(*this);
  currentPoint_ = location;
  platform::ui::BezierPath segment;
  // Curves run between midpoints, with the previous point as control: (0,0), (10,0), (10,10) gives
  // a curve from (5,0) to (10,5) bent towards (10,0).
  segment.moveTo(midPoint(previousPoint_, previousPreviousPoint_));
  segment.addQuadCurveTo(midPoint(currentPoint_, previousPoint_), previousPoint_);
  const Rect box = segment.bounds();
  // The box covers the curve's geometry only, so it is widened for the stroke: width 2.5 adds 5 on
  // every side.
  const double grow = 2 * lineWidth_;
  path_.appendPath(segment);
  setNeedsDisplayInRect({box.minX() - grow, box.minY() - grow, box.width() + 2 * grow, box.height() + 2 * grow});
}

void KADrawingView::touchesEnded(const std::vector<platform::ui::Touch>&) {
  if (auto delegate = delegate_.lock()) delegate->linetouchEnd();
}

void KADrawingView::drawRect(platform::ui::DrawingContext& context, Rect rect) {
  if (backgroundColor()) context.fillRect(rect, *backgroundColor());
  context.strokePath(path_, lineColor_, lineWidth_, platform::ui::LineCap::round, platform::ui::LineJoin::miter);
  empty_ = false;
}

void KADrawingView::clear() {
  path_ = platform::ui::BezierPath{};
  path_.kind = platform::ui::BezierPath::Kind::elements;
  setNeedsDisplay();
}

}  // namespace kanalytics
