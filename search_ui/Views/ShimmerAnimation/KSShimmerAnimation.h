#pragma once

#include <memory>
#include <vector>

#include "platform/ui/View.h"

namespace searchkit {

// The moving highlight over placeholder views. Only which views shimmer is kept for now; the
// layers and their sweep are still to come. Main queue.
class KSShimmerAnimation {
 public:
  void animate(const std::shared_ptr<platform::ui::View>& view, bool start);
  bool isAnimating(const platform::ui::View& view) const;

 private:
  std::vector<std::weak_ptr<platform::ui::View>> animatedViews_;
};

}  // namespace searchkit
