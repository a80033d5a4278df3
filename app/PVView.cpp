/*
 * Keeps the platform background clear and paints the set colour into one shape layer instead, so
 * that only the flagged corners are rounded. Each layout pass calls draw, which brings that layer
 * up to date.
 */
#include "app/PVView.h"

#include "app/UIViewExtension.h"
#include "platform/ui/BezierPath.h"
#include "platform/ui/Layer.h"

namespace keyvant {

PVView::PVView() : PVView(platform::ui::Rect{}) {}

PVView::PVView(platform::ui::Rect frame) : platform::ui::View(frame) { setup(); }

void PVView::setup() { View::setBackgroundColor(platform::ui::Color::clear()); }

void PVView::setBackgroundColor(const platform::ui::Color& color) {
  View::setBackgroundColor(color);
  // Read back before the clearing below, which would otherwise be the colour kept for painting.
  customBackgroundColor_ = View::backgroundColor().value_or(color);
  View::setBackgroundColor(platform::ui::Color::clear());
}

void PVView::draw(platform::ui::Rect rect) {
  unsigned corners = 0;
  if (topLeft) corners |= RectCorner::topLeft;
  if (topRight) corners |= RectCorner::topRight;
  if (bottomLeft) corners |= RectCorner::bottomLeft;
  if (bottomRight) corners |= RectCorner::bottomRight;
  // Made once and inserted at index 0, beneath the other sublayers; later drawings reuse it.
  if (!painting_) {
    painting_ = std::make_shared<platform::ui::ShapeLayer>();
    layer().insertSublayer(painting_, 0);
  }
  painting_->frame = bounds();
  painting_->fillColor = customBackgroundColor_;
  painting_->path = platform::ui::BezierPath::withRoundedRect(bounds(), rect.width() * corner, corners);
}

void PVView::layoutSubviews() {
  View::layoutSubviews();
  draw(bounds());
}

}  // namespace keyvant
