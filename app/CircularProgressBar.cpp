/*
 * Draws a full circle once and then shows time by moving only its stroke end. The constructors
 * build the shape through makeCircle(), and showSecondsLeft() may then be called as often as the
 * countdown ticks.
 */
#include "app/CircularProgressBar.h"

#include <numbers>
#include <string>

#include "platform/ui/BezierPath.h"
#include "platform/ui/Layer.h"

namespace keyvant {

CircularProgressBar::CircularProgressBar(platform::ui::Rect frame)
    : CircularProgressBar(frame,
                          platform::ui::Color::named("PVGreen").value_or(platform::ui::Color::systemGreen()),
                          kLineWidth) {}

CircularProgressBar::CircularProgressBar(platform::ui::Rect frame, platform::ui::Color strokeColor,
                                         double lineWidth)
    : platform::ui::View(frame), shapeLayer_(std::make_shared<platform::ui::ShapeLayer>()) {
  makeCircle(strokeColor, lineWidth);
}

void CircularProgressBar::makeCircle(platform::ui::Color strokeColor, double lineWidth) {
  const double radius = bounds().size.width * 0.5 - kInset;
  // Drawn around the layer's own origin, so the rotation below turns the ring in place.
  shapeLayer_->path = platform::ui::BezierPath::withArc({0, 0}, radius, 0, 2 * std::numbers::pi, false);
  shapeLayer_->strokeColor = strokeColor;
  shapeLayer_->lineWidth = lineWidth;
  shapeLayer_->fillColor = platform::ui::Color::clear();
  // Nothing of the ring shows until the first showSecondsLeft().
  shapeLayer_->strokeEnd = 0;
  shapeLayer_->setPosition(center());
  // An arc from angle 0 starts at the right; a quarter turn back moves its start to the top.
  shapeLayer_->transform = platform::ui::AffineTransform::rotation(-std::numbers::pi / 2);
  layer().addSublayer(shapeLayer_);
}

void CircularProgressBar::showSecondsLeft(std::int64_t left, std::int64_t window) {
  // Both counts become floats before the division, which in integers would give 0 for every part
  // of a window: 15 of 30 gives 0.5.
  shapeLayer_->strokeEnd =
      static_cast<float>(static_cast<float>(left) / static_cast<float>(window) * 100.0f / 100.0f);
  setAccessibilityValue(std::to_string(left) + " of " + std::to_string(window) + " s left");
}

}  // namespace keyvant
