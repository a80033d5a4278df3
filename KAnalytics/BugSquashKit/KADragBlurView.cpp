/*
 * Builds and runs a movable, resizable box that pixellates what lies under it. Pans on the body
 * and on the four corner handles all arrive in panEvent, which moves the box or passes the
 * finger's place to resizeFromCorner. A resize sets the frame first, then lays out brackets,
 * handles and pixellated area from the stored width and height. The picture itself is filtered
 * only when it or the intensity changes; moving and resizing just shift the visible part through
 * reloadBlur, which needs a superview.
 */
#include "KAnalytics/BugSquashKit/KADragBlurView.h"

#include <algorithm>

#include "KAnalytics/BugSquashKit/KAArrowView.h"
#include "platform/graphics/PixellateFilter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace kanalytics {

using platform::ui::GestureRecognizerState;
using platform::ui::Rect;
using platform::ui::View;

namespace {

// Where each corner's neighbours sharing a horizontal and a vertical edge are.
constexpr std::int64_t kHorizontalNeighbour[] = {1, 0, 3, 2};
// Corners count 0 top left, 1 top right, 2 bottom left, 3 bottom right, as in positionDragpoints.
// Corner 0 thus has 1 beside it and 2 below it.
constexpr std::int64_t kVerticalNeighbour[] = {2, 3, 0, 1};

Rect atLeastMinimum(Rect frame) {
  return {frame.origin,
          {std::max<double>(frame.width(), minDimension), std::max<double>(frame.height(), minDimension)}};
}

}  // namespace

KADragBlurView::KADragBlurView(Rect frame)
    : View(atLeastMinimum(frame)),
      frameHeight_(static_cast<float>(this->frame().height())),
      frameWidth_(static_cast<float>(this->frame().width())),
      arrowColor_(arrowDefaultFillColor()) {}

// The parts are added here and not in the constructor because addDragpoints calls
// shared_from_this, which works only once a shared_ptr owns the box.
std::shared_ptr<KADragBlurView> KADragBlurView::make(Rect frame) {
  auto box = std::make_shared<KADragBlurView>(frame);
  auto pan = std::make_shared<platform::ui::PanGestureRecognizer>();
  pan->addTarget(box, &KADragBlurView::panEvent);
  box->addGestureRecognizer(pan);
  box->tapGR_ = std::make_shared<platform::ui::TapGestureRecognizer>();
  box->tapGR_->addTarget(box, &KADragBlurView::tapEvent);
  box->addGestureRecognizer(box->tapGR_);
  box->addLayer();
  box->addDragpoints();
  box->addBlurView();
  return box;
}

void KADragBlurView::addLayer() {
  layer_ = std::make_shared<platform::ui::ShapeLayer>();
  layer_->frame = bounds();
  layer_->strokeColor = arrowColor_;
  layer_->fillColor = platform::ui::Color();
  layer_->lineWidth = arrowThickness_;
  layer_->lineCap = platform::ui::LineCap::round;
  layer_->lineJoin = platform::ui::LineJoin::round;
  layer().addSublayer(layer_);
  adjustLayer();
}

// Draws an L in each corner from the current width and height. With a minimum side of 50, the
// corner point lies 9.375 in and the legs end at 21.875, so each leg is 12.5 long and opposite
// legs stay 6.25 apart even in the smallest box.
void KADragBlurView::adjustLayer() {
  arrowCenterDepth_ = minDimension * 3 / 16;
  const double c = arrowCenterDepth_;
  const double a = minDimension * 7 / 16;
  const double w = frameWidth_;
  const double h = frameHeight_;
  const Point corners[4][3] = {{{a, c}, {c, c}, {c, a}},
                               {{w - a, c}, {w - c, c}, {w - c, a}},
                               {{c, h - a}, {c, h - c}, {a, h - c}},
                               {{w - c, h - a}, {w - c, h - c}, {w - a, h - c}}};
  platform::ui::BezierPath path;
  for (const auto& bracket : corners) {
    path.moveTo(bracket[0]);
    path.addLineTo(bracket[1]);
    path.addLineTo(bracket[2]);
  }
  layer_->path = path;
}

void KADragBlurView::addDragpoints() {
  for (int corner = 0; corner < 4; ++corner) {
    auto handle = std::make_shared<View>(Rect{0, 0, dragpointDimension_, dragpointDimension_});
    auto pan = std::make_shared<platform::ui::PanGestureRecognizer>();
    pan->addTarget(std::static_pointer_cast<KADragBlurView>(shared_from_this()), &KADragBlurView::panEvent);
    handle->addGestureRecognizer(pan);
    addSubview(handle);
    // The place in this array is the corner's number, which panEvent looks up and the neighbour
    // tables use.
    dragpointsArray_.push_back(handle);
  }
  positionDragpoints();
}

void KADragBlurView::positionDragpoints() {
  const double e = dragpointCenterDepth_;
  const Point centres[] = {{e, e}, {frameWidth_ - e, e}, {e, frameHeight_ - e}, {frameWidth_ - e, frameHeight_ - e}};
  for (std::size_t corner = 0; corner < dragpointsArray_.size(); ++corner) {
    dragpointsArray_[corner]->setCenter(centres[corner]);
  }
}

void KADragBlurView::addBlurView() {
  blurView_ = std::make_shared<platform::ui::Button>();
  blurView_->setUserInteractionEnabled(false);
  blurView_->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  addSubview(blurView_);
  // Behind the handles, so that it does not cover them.
  sendSubviewToBack(blurView_);
  positionBlurView();
}

void KADragBlurView::positionBlurView() {
  // The area starts at the inner edge of the bracket's stroke: 9.375 + 6 / 2 = 12.375 in from each
  // side, which leaves 75.25 of a box 100 wide.
  const double inset = arrowCenterDepth_ + arrowThickness_ / 2;
  blurView_->setFrame({inset, inset, frameWidth_ - 2 * inset, frameHeight_ - 2 * inset});
  blurView_->setImage(blurredBackgroundImage_);
}

void KADragBlurView::setBackgroundImage(std::shared_ptr<const platform::ui::Image> image) {
  if (!image) return;
  backgroundImage_ = std::move(image);
  setBlurredBackgroundImage();
}

void KADragBlurView::setBlurredBackgroundImage() {
  blurredBackgroundImage_ = getBlurredBackgroundImage();
  blurView_->setImage(blurredBackgroundImage_);
  reloadBlur();
}

std::shared_ptr<const platform::ui::Image> KADragBlurView::getBlurredBackgroundImage() const {
  if (!backgroundImage_) return nullptr;
  platform::graphics::PixellateFilter filter;
  filter.inputScale = static_cast<double>(blurIntensity_);
  return filter.outputImage(*backgroundImage_, platform::ui::Application::shared().device().screenScale);
}

void KADragBlurView::setBlurIntensity(float intensity) {
  // An unchanged intensity returns early, as a new one filters the whole picture again.
  if (intensity == blurIntensity_) return;
  blurIntensity_ = intensity;
  setBlurredBackgroundImage();
}

void KADragBlurView::setArrowColor(const platform::ui::Color& color) {
  if (color == arrowColor_) return;
  arrowColor_ = color;
  layer_->strokeColor = color;
}

// Keeps the parent's size, by which reloadBlur divides. On removal there is no parent and the last
// size stays.
void KADragBlurView::didMoveToSuperview() {
  auto parent = superview();
  if (!parent) return;
  superWidth_ = static_cast<float>(parent->frame().width());
  superHeight_ = static_cast<float>(parent->frame().height());
  if (!blurredBackgroundImage_) setBlurredBackgroundImage();
  reloadBlur();
}

// contentsRect takes fractions of the picture, which is treated as filling the parent. In a parent
// 400 wide, a box at x 100 and 100 wide has its area at 112.375, 75.25 wide, giving x 0.281 and
// width 0.188.
void KADragBlurView::reloadBlur() {
  auto parent = superview();
  if (!parent || superWidth_ <= 0 || superHeight_ <= 0) return;
  const Rect area = blurView_->frame();
  const Point origin = convertToSuperview(area.origin);
  blurView_->layer().contentsRect = {origin.x / superWidth_, origin.y / superHeight_, area.width() / superWidth_,
                                     area.height() / superHeight_};
}

void KADragBlurView::showDecorations(bool shown) {
  layer_->hidden = !shown;
  for (const auto& handle : dragpointsArray_) handle->setHidden(!shown);
}

void KADragBlurView::select() {
  isSelected_ = true;
  showDecorations(true);
  // The tap only selects, so it is off until unselect turns it on again.
  tapGR_->setEnabled(false);
  if (auto parent = superview()) parent->bringSubviewToFront(std::static_pointer_cast<View>(shared_from_this()));
}

void KADragBlurView::unselect() {
  isSelected_ = false;
  showDecorations(false);
  tapGR_->setEnabled(true);
}

void KADragBlurView::tapEvent(platform::ui::GestureRecognizer& recognizer) {
  if (recognizer.state() == GestureRecognizerState::ended) select();
}

void KADragBlurView::panEvent(platform::ui::GestureRecognizer& recognizer) {
  auto parent = superview();
  const auto dragged = recognizer.view();
  if (!parent || !dragged) return;
  const bool body = dragged.get() == this;
  switch (recognizer.state()) {
    case GestureRecognizerState::began: {
      if (body && !isSelected_) select();
      const auto found = std::find(dragpointsArray_.begin(), dragpointsArray_.end(), dragged);
      // A pan on the body finds no handle and so clears the corner left from an earlier resize.
      draggedDragpointIndex_ = found == dragpointsArray_.end() ? kNotFound : found - dragpointsArray_.begin();
      if (draggedDragpointIndex_ != kNotFound) {
        // Noted once in the parent's coordinates, since the handles move with each resize while
        // the edges opposite the dragged corner must stay put.
        horizontallyNextDragpointCenterInSuperView_ =
            convertToSuperview(dragpointsArray_[kHorizontalNeighbour[draggedDragpointIndex_]]->center());
        verticallyNextDragpointCenterInSuperView_ =
            convertToSuperview(dragpointsArray_[kVerticalNeighbour[draggedDragpointIndex_]]->center());
      }
      break;
    }
    case GestureRecognizerState::changed:
      if (body) {
        auto* pan = dynamic_cast<platform::ui::PanGestureRecognizer*>(&recognizer);
        const Point moved = pan ? pan->translationInView() : Point{};
        setCenter({center().x + moved.x, center().y + moved.y});
        // Set back to zero so that the next event brings only the new step, not the whole way
        // again.
        if (pan) pan->setTranslation({0, 0});
      } else if (draggedDragpointIndex_ >= 0 && draggedDragpointIndex_ < 4) {
        resizeFromCorner(recognizer.locationInView(*parent));
      }
      reloadBlur();
      break;
    default:
      break;
  }
}

void KADragBlurView::resizeFromCorner(Point finger) {
  const auto x0 = static_cast<float>(frame().minX());
  const auto y0 = static_cast<float>(frame().minY());
  const double d = dragpointDimension_;
  const double h = d / 2;
  const Point hn = horizontallyNextDragpointCenterInSuperView_;
  const Point vn = verticallyNextDragpointCenterInSuperView_;
  double x = x0;
  double y = y0;
  double width = 0;
  double height = 0;
  switch (draggedDragpointIndex_) {
    // The finger holds the handle's centre, 12.5 inside the edges. For a box from 100 to 200, the
    // neighbour's centre is at 187.5: a finger at 92.5 gives x 80 and width 120, so the right edge
    // stays at 200. A finger at 180 is held to x 150, and the width of 32.5 is raised to 50 below,
    // again ending at 200.
    case 0:
      x = std::min(finger.x - h, hn.x - d - h);
      y = std::min(finger.y - h, vn.y - d - h);
      width = hn.x - finger.x + d;
      height = vn.y - finger.y + d;
      break;
    case 1:
      y = std::min(finger.y - h, vn.y - d - h);
      width = finger.x + h - x0;
      height = vn.y + h - y;
      break;
    case 2:
      x = std::min(finger.x - h, hn.x - d - h);
      width = hn.x - finger.x + d;
      height = finger.y + h - y0;
      break;
    // Bottom right: the origin stays, so the finger alone sets both sides.
    default:
      width = finger.x + h - x0;
      height = finger.y + h - y0;
      break;
  }
  setFrame({x, y, std::max<double>(width, minDimension), std::max<double>(height, minDimension)});
  // Updated before the three layout steps, which read these sizes.
  frameWidth_ = static_cast<float>(frame().width());
  frameHeight_ = static_cast<float>(frame().height());
  adjustLayer();
  positionDragpoints();
  positionBlurView();
}

}  // namespace kanalytics
