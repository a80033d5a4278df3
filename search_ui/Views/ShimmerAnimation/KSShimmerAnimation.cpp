#include "search_ui/Views/ShimmerAnimation/KSShimmerAnimation.h"

#include <algorithm>

namespace searchkit {

void KSShimmerAnimation::animate(const std::shared_ptr<platform::ui::View>& view, bool start) {
  std::erase_if(animatedViews_, [&](const auto& held) {
    const auto shown = held.lock();
    return !shown || shown == view;
  });
  if (start && view) animatedViews_.push_back(view);
}

bool KSShimmerAnimation::isAnimating(const platform::ui::View& view) const {
  return std::any_of(animatedViews_.begin(), animatedViews_.end(),
                     [&](const auto& held) { return held.lock().get() == &view; });
}

}  // namespace searchkit
