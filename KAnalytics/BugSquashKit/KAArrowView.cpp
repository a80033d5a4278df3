/*
 * Draws one arrow and lets it be selected, moved, stretched and turned by touch. The handle
 * centres are the source of its geometry: positionDragpoints sets them from the frame size, and
 * adjustLayer then rebuilds the visible shape and the touch band from them. panGesture serves the
 * body and both handles, changing size, rotation and anchor before it calls those two. Selection
 * changes are passed on to the canvas, which unselects the other arrows.
 */
#include "KAnalytics/BugSquashKit/KAArrowView.h"

#include <algorithm>

#include "KAnalytics/BugSquashKit/KAArrowCanvasView.h"
#include "KAnalytics/BugSquashKit/KAMathLibrary.h"
#include "platform/ui/Layer.h"
#include "platform/ui/PanGestureRecognizer.h"

namespace kanalytics {

using platform::ui::BezierPath;
using platform::ui::Color;
using platform::ui::GestureRecognizerState;
using platform::ui::PanGestureRecognizer;
using platform::ui::Rect;
using platform::ui::ShapeLayer;
using platform::ui::View;

namespace {

// Two handles of side 50 just fit side by side, with their centres 50 apart.
constexpr double kMinimumArrowViewWidth = 100;
// The dot inside a handle, as a share of the handle's side.
constexpr double kDotShare = 0.35;

}  // namespace

Color arrowDefaultFillColor() { return Color::rgba(0.98, 0.06, 0.35, 1.0); }

Color arrowDefaultStrokeColor() { return Color::rgba(0.12, 0.61, 0.84, 1.0); }

// The base view is built first, so bounds() already has the raised size here. Handles and layers
// are still null; make adds them.
KAArrowView::KAArrowView(Rect frame)
    : View(Rect{frame.origin, {std::max(frame.width(), kMinimumArrowViewWidth),
                               std::max(frame.height(), static_cast<double>(maxArrowWidth))}}),
      frameWidth_(static_cast<float>(bounds().width())),
      frameHeight_(static_cast<float>(bounds().height())),
      fillColor_(arrowDefaultFillColor()),
      strokeColor_(arrowDefaultStrokeColor()) {}

std::shared_ptr<KAArrowView> KAArrowView::make(Rect frame) {
  auto arrow = std::make_shared<KAArrowView>(frame);
  // The handles take a shared pointer to this arrow, so they cannot be made in the constructor,
  // and adjustLayer reads their centres, so they come first.
  arrow->addDragpoints();
  arrow->adjustLayer();
  auto pan = std::make_shared<PanGestureRecognizer>();
  pan->addTarget(arrow, &KAArrowView::panGesture);
  arrow->addGestureRecognizer(pan);
  return arrow;
}

// Only the distance to the head counts, not its direction. A length of 120 gives a head size m of
// 24, with barbs 24 behind the tip and 12 to each side, and the shaft joining 19.2 behind it.
// Lengths of 30 and 400 give 6 and 80, held to 10 and 50.
BezierPath KAArrowView::getArrowBezierPathBetween(Point tail, Point head) {
  const float d = KAMathLibrary::getDistanceBetween(tail, head);
  float m = 0.2f * d;
  if (m > maxArrowWidth) m = maxArrowWidth;
  if (m < minArrowWidth) m = minArrowWidth;
  const Point tip{tail.x + d, tail.y};
  BezierPath path;
  path.moveTo({tail.x, tail.y - 1});
  path.addLineTo({tip.x - 0.8f * m, tip.y - 0.2f * m});
  path.addLineTo({tip.x - m, tip.y - 0.5f * m});
  path.addLineTo(tip);
  path.addLineTo({tip.x - m, tip.y + 0.5f * m});
  path.addLineTo({tip.x - 0.8f * m, tip.y + 0.2f * m});
  path.addLineTo({tail.x, tail.y + 1});
  path.closePath();
  return path;
}

// The handle is a 50 by 50 touch area around a visible dot of 17.5. The dot must stay its first
// subview, since setStrokeColor recolours that one.
std::shared_ptr<View> KAArrowView::makeDragpoint() {
  auto handle = std::make_shared<View>(Rect{0, 0, dragpointDimension_, dragpointDimension_});
  const double side = dragpointDimension_ * kDotShare;
  auto dot = std::make_shared<View>(Rect{0, 0, side, side});
  dot->setCenter({dragpointDimension_ / 2.0, dragpointDimension_ / 2.0});
  dot->setBackgroundColor(strokeColor_);
  dot->layer().borderColor = Color::rgba(1, 1, 1);
  dot->layer().borderWidth = 2;
  dot->layer().cornerRadius = side / 2;
  handle->addSubview(dot);
  auto pan = std::make_shared<PanGestureRecognizer>();
  pan->addTarget(std::static_pointer_cast<KAArrowView>(shared_from_this()), &KAArrowView::panGesture);
  handle->addGestureRecognizer(pan);
  addSubview(handle);
  return handle;
}

void KAArrowView::addDragpoints() {
  dragpointDimension_ = maxArrowWidth;
  leftDragpoint_ = makeDragpoint();
  rightDragpoint_ = makeDragpoint();
  positionDragpoints();
}

// For a width of 170 the centres lie at 25 and 145, half a handle in from each end.
void KAArrowView::positionDragpoints() {
  const double half = dragpointDimension_ / 2.0;
  leftDragpoint_->setCenter({half, frameHeight_ / 2.0});
  rightDragpoint_->setCenter({frameWidth_ - half, frameHeight_ / 2.0});
  leftDragpoint_->setHidden(!isSelected_);
  rightDragpoint_->setHidden(!isSelected_);
}

void KAArrowView::adjustLayer() {
  const Point tail = leftDragpoint_->center();
  const Point head = rightDragpoint_->center();
  const float length = KAMathLibrary::getDistanceBetween(tail, head);
  // Not clamped, unlike the head size in the path. A length of 120 gives 24, hence a touch band 12
  // high centred on the shaft.
  arrowWidth_ = 0.2f * length;
  if (!arrowLayer_) {
    arrowLayer_ = std::make_shared<ShapeLayer>();
    arrowLayer_->lineWidth = 2;
    arrowLayer_->lineCap = platform::ui::LineCap::round;
    layer().addSublayer(arrowLayer_);
  }
  arrowLayer_->path = getArrowBezierPathBetween(tail, head);
  arrowLayer_->fillColor = fillColor_;
  arrowLayer_->strokeColor = isSelected_ ? strokeColor_ : Color();
  if (!interactionLayer_) {
    interactionLayer_ = std::make_shared<ShapeLayer>();
    interactionLayer_->fillColor = Color();
    layer().addSublayer(interactionLayer_);
  }
  interactionLayer_->path =
      BezierPath::withRect({tail.x, frameHeight_ / 2.0 - arrowWidth_ / 4.0, length, arrowWidth_ / 2.0});
  // The shape layers are added after the handles, so the handles are raised above them again.
  bringSubviewToFront(leftDragpoint_);
  bringSubviewToFront(rightDragpoint_);
}

bool KAArrowView::pointInside(Point point) {
  const bool hit = interactionLayer_->path->containsPointEvenOdd(point) ||
                   arrowLayer_->path->containsPointEvenOdd(point) || leftDragpoint_->frame().contains(point) ||
                   rightDragpoint_->frame().contains(point);
  // Hit testing itself selects the arrow; repeated tests are harmless because select returns early
  // when nothing changes.
  if (hit) select();
  return hit;
}

void KAArrowView::didMoveToSuperview() {
  // A canvas set by hand is kept; otherwise the superview is taken if it is one.
  if (parentCanvas_.lock()) return;
  if (auto canvas = std::dynamic_pointer_cast<KAArrowCanvasView>(superview())) parentCanvas_ = canvas;
}

void KAArrowView::select() {
  if (isSelected_) return;
  isSelected_ = true;
  arrowLayer_->strokeColor = strokeColor_;
  leftDragpoint_->setHidden(false);
  rightDragpoint_->setHidden(false);
  auto self = std::static_pointer_cast<KAArrowView>(shared_from_this());
  if (auto parent = superview()) parent->bringSubviewToFront(self);
  // Told last, when the arrow's own state is complete, as the canvas now unselects the others.
  if (auto canvas = parentCanvas_.lock()) canvas->arrowSelected(self);
}

void KAArrowView::unselect() {
  // The canvas clears its selection whichever arrow reports, so an arrow that was not selected
  // must stay silent.
  if (!isSelected_) return;
  isSelected_ = false;
  leftDragpoint_->setHidden(true);
  rightDragpoint_->setHidden(true);
  arrowLayer_->strokeColor = Color();
  if (auto canvas = parentCanvas_.lock()) canvas->arrowUnselected(*this);
}

void KAArrowView::setFillColor(const Color& color) {
  if (color == fillColor_) return;
  fillColor_ = color;
  arrowLayer_->fillColor = color;
}

void KAArrowView::setStrokeColor(const Color& color) {
  if (color == strokeColor_) return;
  strokeColor_ = color;
  arrowLayer_->strokeColor = isSelected_ ? color : Color();
  for (const auto& handle : {leftDragpoint_, rightDragpoint_}) handle->subviews().front()->setBackgroundColor(color);
}

bool KAArrowView::isDragpoint(const std::shared_ptr<View>& view) const {
  return view && (view == leftDragpoint_ || view == rightDragpoint_);
}

// Anything but the left handle yields the left one, so callers check isDragpoint first.
const std::shared_ptr<View>& KAArrowView::otherDragpoint(const View& dragged) const {
  return &dragged == leftDragpoint_.get() ? rightDragpoint_ : leftDragpoint_;
}

void KAArrowView::panGesture(platform::ui::GestureRecognizer& recognizer) {
  auto* pan = dynamic_cast<PanGestureRecognizer*>(&recognizer);
  auto parent = superview();
  if (!pan || !parent) return;
  const auto dragged = recognizer.view();
  switch (recognizer.state()) {
    case GestureRecognizerState::began:
      if (isDragpoint(dragged)) {
        // The other handle becomes the pivot, without moving the arrow on screen.
        const auto& pivot = otherDragpoint(*dragged);
        // Converted before the anchor changes, because a new anchor with the old position would
        // shift the view and this point with it.
        newPosition_ = convertToSuperview(pivot->center());
        newAnchorPoint_ = {pivot->center().x / frameWidth_, pivot->center().y / frameHeight_};
        setAnchorPoint(newAnchorPoint_);
        setPosition(newPosition_);
      }
      select();
      break;
    case GestureRecognizerState::changed: {
      // Measured in the superview, since the arrow's own coordinates turn with it during the drag.
      const Point finger = recognizer.locationInView(*parent);
      select();
      if (isDragpoint(dragged)) {
        const auto& pivot = otherDragpoint(*dragged);
        const Point fixed = convertToSuperview(pivot->center());
        double angle = KAMathLibrary::getAngleInDegreesOf(fixed, finger);
        // Dragging the tail makes the head the pivot, so the line to the finger runs backwards and
        // the offset differs by half a turn.
        angle += dragged == leftDragpoint_ ? -90 : 90;
        setTransform(platform::ui::AffineTransform::rotation(KAMathLibrary::convertDegreeToRadian(angle)));
        // A finger 120 from the pivot gives a width of 170; one 10 away counts as 50 and gives
        // 100.
        frameWidth_ = std::max(KAMathLibrary::getDistanceBetween(fixed, finger), dragpointDimension_) +
                      dragpointDimension;
        setBounds({0, 0, frameWidth_, frameHeight_});
        // The order matters: the handles move to the new width, then the anchor follows the
        // pivot's new centre, and the position saved at the start pins it in place. With the head
        // as pivot, widening from 170 to 220 moves its anchor from 145/170 to 195/220.
        positionDragpoints();
        newAnchorPoint_ = {pivot->center().x / frameWidth_, pivot->center().y / frameHeight_};
        setAnchorPoint(newAnchorPoint_);
        setPosition(newPosition_);
        adjustLayer();
      } else if (dragged.get() == this) {
        const Point moved = pan->translationInView();
        setCenter({center().x + moved.x, center().y + moved.y});
        // Reset so that the next change brings only the new movement; otherwise earlier movement
        // would be added again.
        pan->setTranslation({0, 0});
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace kanalytics
