/*
 * Keeps an ordered list of arranged views, adding each as a subview too, and totals the room they
 * need.
 */
#include "platform/ui/StackView.h"

#include <algorithm>

namespace platform::ui {

void StackView::addArrangedSubview(const std::shared_ptr<View>& view) {
  if (!view || std::find(arranged_.begin(), arranged_.end(), view) != arranged_.end()) return;
  arranged_.push_back(view);
  addSubview(view);
}

Size StackView::intrinsicContentSize() const {
  double along = 0;
  double across = 0;
  std::size_t shown = 0;
  for (const auto& view : arranged_) {
    if (view->isHidden()) continue;
    ++shown;
    const auto size = view->intrinsicContentSize();
    const double a = axis_ == Axis::horizontal ? size.width : size.height;
    const double c = axis_ == Axis::horizontal ? size.height : size.width;
    // A negative length counts as zero rather than shortening the stack.
    along += std::max(a, 0.0);
    across = std::max(across, c);
  }
  // Spacing fills the gaps between shown views: 30x10 and 50x20 side by side with spacing 8 need
  // 88x20. The check keeps shown - 1 from wrapping when nothing is shown.
  if (shown > 1) along += spacing_ * static_cast<double>(shown - 1);
  return axis_ == Axis::horizontal ? Size{along, across} : Size{across, along};
}

}  // namespace platform::ui
