/*
 * Draws the busy indicator as a row of circle layers that run the same scale pulse, each starting
 * a tenth of a second after its left neighbour. Starting, and a change of bounds while running,
 * both go through the private setUpAnimation, which removes the old layers and builds new ones
 * from the current frame, padding and colours. Stopping removes them again through the main queue.
 * The isAnimating_ flag links the two, since it decides whether a resize rebuilds anything.
 */
#include "search_ui/Views/KOSActivityIndicatorView.h"

#include <algorithm>
#include <limits>
#include <numbers>

#include "search_ui/Utils/ColorExtensions.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/ViewExtensions.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kDotGap = 2;
constexpr double kStagger = 0.1;
constexpr const char* kAnimationKey = "animation";

ui::KeyframeAnimation pulse() {
  const ui::MediaTimingFunction curve{{0.2, 0.68}, {0.18, 1.08}};
  ui::KeyframeAnimation animation;
  // Three key times make two segments with one curve each: full size at 0 s, 30 % of it at 0.3 *
  // 0.75 = 0.225 s, full size again at 0.75 s.
  animation.keyPath = "transform.scale";
  animation.keyTimes = {0, 0.3, 1};
  animation.values = {1, 0.3, 1};
  animation.timingFunctions = {curve, curve};
  animation.duration = 0.75;
  animation.repeatCount = std::numeric_limits<double>::max();
  animation.isRemovedOnCompletion = false;
  return animation;
}

}  // namespace

KOSActivityIndicatorView::KOSActivityIndicatorView(ui::Rect frame)
    : View(frame),
      color{colorFromRGB(0xDE5347), colorFromRGB(0x4E9D53), colorFromRGB(0x2F75B0), colorFromRGB(0xFBE44D)} {
  setHidden(true);
  setBackgroundColor(ui::Color::clear());
  layer().zPosition = std::numeric_limits<double>::max();
}

std::shared_ptr<KOSActivityIndicatorView> KOSActivityIndicatorView::make(ui::Rect frame,
                                                                         const std::shared_ptr<ui::View>& containerView) {
  auto view = std::make_shared<KOSActivityIndicatorView>(frame);
  if (!containerView) return view;
  const auto centre = containerView->center();
  // With a container the frame passed in is replaced: a centre of {160, 240} gives a 60 by 60 box
  // at {130, 210}. Without one the view keeps that frame and belongs to no parent.
  view->setFrame({centre.x - DEFAULT_SIZE.width / 2, centre.y - DEFAULT_SIZE.height / 2, DEFAULT_SIZE.width,
                  DEFAULT_SIZE.height});
  containerView->addSubview(view);
  return view;
}

void KOSActivityIndicatorView::startAnimating() {
  setHidden(false);
  isAnimating_ = true;
  layer().speed = 1;
  setUpAnimation();
}

void KOSActivityIndicatorView::stopAnimating() {
  const auto self = std::static_pointer_cast<KOSActivityIndicatorView>(shared_from_this());
  // The weak pointer keeps a queued stop from prolonging the view's life. Getting it needs a view
  // owned by a shared_ptr.
  performUIUpdatesOnMain([weak = std::weak_ptr<KOSActivityIndicatorView>(self)] {
    const auto view = weak.lock();
    if (!view) return;
    view->setHidden(true);
    removeAllSublayers(*view);
    view->isAnimating_ = false;
  });
}

void KOSActivityIndicatorView::setBounds(ui::Rect bounds) {
  // Read before the base call, after which bounds() would report the new value and no change could
  // be seen.
  const auto old = this->bounds();
  View::setBounds(bounds);
  if (bounds != old && isAnimating_) setUpAnimation();
}

void KOSActivityIndicatorView::setUpAnimation() {
  const auto inset = frame().insetBy({padding, padding, padding, padding});
  const double side = std::min(inset.width(), inset.height());
  removeAllSublayers(*this);
  setUpAnimation(layer(), {side, side}, color);
}

void KOSActivityIndicatorView::setUpAnimation(ui::Layer& layer, ui::Size size, const std::vector<ui::Color>& colors) {
  // Also keeps the modulo below from dividing by zero. The private overload has removed the old
  // dots by now, so an empty array leaves nothing drawn.
  if (colors.empty()) return;
  // A 60 by 60 frame with padding 4 gives a size of 52 and dots of (52 - 4) / 3 = 16.
  const double dot = (size.width - 4) / 3;
  const double x0 = (bounds().width() - size.width) / 2;
  const double y = (bounds().height() - dot) / 2;
  auto animation = pulse();
  const double start = ui::mediaTime();
  for (int i = 0; i < 4; ++i) {
    auto circle = CirclelayerWith({dot, dot}, colors[static_cast<std::size_t>(i) % colors.size()]);
    circle->frame = {x0 + i * (dot + kDotGap), y, dot, dot};
    animation.beginTime = start + kStagger * (i + 1);
    circle->addAnimation(animation, kAnimationKey);
    layer.addSublayer(circle);
  }
}

std::shared_ptr<ui::ShapeLayer> KOSActivityIndicatorView::CirclelayerWith(ui::Size size, const ui::Color& color) {
  auto circle = std::make_shared<ui::ShapeLayer>();
  circle->path = ui::BezierPath::withArc({size.width / 2, size.height / 2}, size.width / 2, 0,
                                         2 * std::numbers::pi, false);
  circle->fillColor = color;
  circle->backgroundColor.reset();
  circle->frame = {0, 0, size.width, size.height};
  return circle;
}

}  // namespace searchkit
