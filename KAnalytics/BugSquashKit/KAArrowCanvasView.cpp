/*
 * Turns a drag into a finished arrow and tracks which arrow is selected. touchesBegan stores the
 * tail point, then the pan recognizer drives panEvent, which sets up a preview, stretches it with
 * the finger and puts a KAArrowView in its place at the end. Arrows report back through
 * arrowSelected and arrowUnselected, so selecting or unselecting one re-enters this class. The
 * began state must come before changed, since the preview view is made there.
 */
#include "KAnalytics/BugSquashKit/KAArrowCanvasView.h"

#include <algorithm>

#include "KAnalytics/BugSquashKit/KAArrowView.h"
#include "KAnalytics/BugSquashKit/KAMathLibrary.h"
#include "platform/ui/Layer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Touch.h"

namespace kanalytics {

using platform::ui::GestureRecognizerState;
using platform::ui::Rect;
using platform::ui::View;

namespace {

// The preview is never shorter than this.
constexpr double kMinimumPreviewWidth = 20;

}  // namespace

// The recognizer needs the shared pointer, so it is attached after construction; a canvas built by
// the constructor alone has no pan and no default colours.
std::shared_ptr<KAArrowCanvasView> KAArrowCanvasView::make(Rect frame) {
  auto canvas = std::make_shared<KAArrowCanvasView>(frame);
  canvas->fillColor_ = arrowDefaultFillColor();
  canvas->strokeColor_ = arrowDefaultStrokeColor();
  auto pan = std::make_shared<platform::ui::PanGestureRecognizer>();
  pan->addTarget(canvas, &KAArrowCanvasView::panEvent);
  canvas->addGestureRecognizer(pan);
  return canvas;
}

void KAArrowCanvasView::touchesBegan(const std::vector<platform::ui::Touch>& touches) {
  if (touches.empty()) return;
  // The tail is taken at touch-down, in canvas coordinates, because panEvent does not set it.
  startPoint_ = touches.front().locationInView(*this);
  if (touches.front().view().get() != this) return;
  if (auto selected = selectedArrow_.lock()) selected->unselect();
  selectedArrow_.reset();
}

void KAArrowCanvasView::panEvent(platform::ui::GestureRecognizer& recognizer) {
  switch (recognizer.state()) {
    case GestureRecognizerState::began:
      beginPreview();
      break;
    case GestureRecognizerState::changed:
      updatePreview(recognizer.locationInView(*this));
      break;
    case GestureRecognizerState::ended:
      finishArrow();
      break;
    default:
      break;
  }
}

void KAArrowCanvasView::beginPreview() {
  if (!tempArrowView_) {
    tempArrowView_ = std::make_shared<View>();
    // With the anchor at the middle of the left edge, the position is the tail and rotation turns
    // about it.
    tempArrowView_->setAnchorPoint({0, 0.5});
    addSubview(tempArrowView_);
  }
  if (arrowLayer_) arrowLayer_->hidden = true;
  tempArrowView_->setBounds({0, 0, kMinimumPreviewWidth, maxArrowWidth});
  tempArrowView_->setPosition(startPoint_);
  if (arrowLayer_) arrowLayer_->hidden = false;
  bringSubviewToFront(tempArrowView_);
  unselectAllArrows();
}

// A finger 120 away from the start gives a preview 120 wide; one 8 away still gives 20.
void KAArrowCanvasView::updatePreview(Point finger) {
  endPoint_ = finger;
  const double height = tempArrowView_->bounds().height();
  const double width = std::max<double>(kMinimumPreviewWidth, KAMathLibrary::getDistanceBetween(startPoint_, endPoint_));
  tempArrowView_->setBounds({0, 0, width, height});
  if (!arrowLayer_) {
    arrowLayer_ = std::make_shared<platform::ui::ShapeLayer>();
    arrowLayer_->fillColor = fillColor_;
    tempArrowView_->layer().addSublayer(arrowLayer_);
  }
  arrowLayer_->path = KAArrowView::getArrowBezierPathBetween({0, height / 2}, {width, height / 2});
  // The path runs along +x, so a quarter turn is added to the helper's angle, as
  // KAArrowView::panGesture does for the head handle.
  const auto degrees = static_cast<float>(KAMathLibrary::getAngleInDegreesOf(startPoint_, endPoint_) + 90);
  tempArrowView_->setTransform(
      platform::ui::AffineTransform::rotation(KAMathLibrary::convertDegreeToRadian(degrees)));
}

// A drag of 120 makes a view 170 long with handle centres at 25 and 145, again 120 apart.
void KAArrowCanvasView::finishArrow() {
  const float distance = KAMathLibrary::getDistanceBetween(startPoint_, endPoint_);
  const float length = distance + dragpointDimension;
  auto arrow = KAArrowView::make({0, 0, length, maxArrowWidth});
  auto self = std::static_pointer_cast<KAArrowCanvasView>(shared_from_this());
  // Linked before addSubview, so didMoveToSuperview finds a canvas already set.
  arrow->setParentCanvas(self);
  // The tail handle's centre sits on the start point, the view turning about it.
  arrow->setAnchorPoint({dragpointDimension / 2 / length, 0.5});
  arrow->setPosition(startPoint_);
  arrow->setTransform(tempArrowView_ ? tempArrowView_->transform() : platform::ui::AffineTransform{});
  arrow->setFillColor(fillColor_);
  arrow->setStrokeColor(strokeColor_);
  addSubview(arrow);
  // Listed before select, because arrowSelected unselects the others only for an arrow it finds
  // here.
  arrowsArray_.push_back(arrow);
  unselectAllArrows();
  arrow->select();
  selectedArrow_ = arrow;
  if (arrowLayer_) arrowLayer_->hidden = true;
}

void KAArrowCanvasView::setFillColor(const Color& color) {
  if (color == fillColor_) return;
  fillColor_ = color;
  if (auto selected = selectedArrow_.lock()) selected->setFillColor(color);
}

void KAArrowCanvasView::setStrokeColor(const Color& color) {
  if (color == strokeColor_) return;
  strokeColor_ = color;
  if (auto selected = selectedArrow_.lock()) selected->setStrokeColor(color);
}

void KAArrowCanvasView::unselectAllArrows() {
  for (const auto& arrow : arrowsArray_) arrow->unselect();
  selectedArrow_.reset();
}

void KAArrowCanvasView::arrowSelected(const std::shared_ptr<KAArrowView>& arrow) {
  if (std::find(arrowsArray_.begin(), arrowsArray_.end(), arrow) != arrowsArray_.end()) {
    for (const auto& other : arrowsArray_) {
      if (other != arrow) other->unselect();
    }
  }
  // Stored last, because unselecting the former arrow above calls arrowUnselected, which clears
  // this reference.
  selectedArrow_ = arrow;
}

void KAArrowCanvasView::arrowUnselected(const KAArrowView&) { selectedArrow_.reset(); }

void KAArrowCanvasView::undolastArrow() {
  if (arrowsArray_.empty()) return;
  auto last = arrowsArray_.back();
  // The arrow leaves without a call to unselect, so the reference is cleared by hand.
  if (selectedArrow_.lock() == last) selectedArrow_.reset();
  last->removeFromSuperview();
  arrowsArray_.pop_back();
}

}  // namespace kanalytics
