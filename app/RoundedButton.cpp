/*
 * Passes corner and border settings on to the button's layer, keeping a copy of those that have
 * getters.
 */
#include "app/RoundedButton.h"

#include <memory>
#include <utility>

#include "app/UIViewExtension.h"
#include "platform/ui/BezierPath.h"
#include "platform/ui/Layer.h"

namespace keyvant {

void RoundedButton::roundSelectedCorners(unsigned corners, double radius) {
  auto mask = std::make_shared<platform::ui::ShapeLayer>();
  // The mask path is computed once from the present bounds, so a resized button needs another
  // call.
  mask->path = platform::ui::BezierPath::withRoundedRect(bounds(), radius, corners & RectCorner::allCorners);
  layer().mask = std::move(mask);
}

void RoundedButton::setCorner(double corner) {
  corner_ = corner;
  layer().cornerRadius = corner;
  UIViewExtension::setClipsToBounds(*this, corner > 0);
}

void RoundedButton::setBorderWidth(double width) {
  borderWidth_ = width;
  layer().borderWidth = width;
}

void RoundedButton::setBorderColor(std::optional<platform::ui::Color> color) {
  borderColor_ = std::move(color);
  layer().borderColor = borderColor_;
}

void RoundedButton::setRoundedEdges() {
  // A height of 40 gives a radius of 20; `corner()` keeps reporting the last `setCorner` value.
  layer().cornerRadius = frame().height() / 2;
  UIViewExtension::setClipsToBounds(*this, true);
}

}  // namespace keyvant
