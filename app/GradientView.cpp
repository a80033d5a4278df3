/*
 * Keeps one gradient layer at the bottom of the view and pushes both colours into it whenever
 * either is set; both start white, so an unset view is plain white.
 */
#include "app/GradientView.h"

#include <utility>

#include "platform/ui/Layer.h"

namespace keyvant {

GradientView::GradientView() : GradientView(platform::ui::Rect{}) {}

GradientView::GradientView(platform::ui::Rect frame)
    : platform::ui::View(frame), gradientLayer_(std::make_shared<platform::ui::GradientLayer>()) {
  gradientLayer_->frame = bounds();
  applyColors();
  layer().insertSublayer(gradientLayer_, 0);
}

void GradientView::setStartColor(platform::ui::Color color) {
  startColor_ = std::move(color);
  applyColors();
}

void GradientView::setEndColor(platform::ui::Color color) {
  endColor_ = std::move(color);
  applyColors();
}

// Refits the layer at each layout pass; nothing else here sizes it after construction.
void GradientView::layoutSubviews() {
  View::layoutSubviews();
  gradientLayer_->frame = bounds();
}

void GradientView::applyColors() { gradientLayer_->colors = {startColor_, endColor_}; }

}  // namespace keyvant
