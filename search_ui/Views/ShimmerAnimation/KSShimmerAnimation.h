#pragma once

#include <memory>
#include <vector>

#include "platform/ui/View.h"

namespace searchkit {

// The light band that sweeps over placeholder bars: a base layer "colorLayer" and a gradient
// layer "loaderLayer" moved by the repeating animation "smartLoader". Colours are fixed when a
// shimmer starts. Main queue.
class KSShimmerAnimation {
 public:
  void startAnimation(const std::shared_ptr<platform::ui::View>& view) { animate(view, true); }
  void stopShining(const std::shared_ptr<platform::ui::View>& view) { animate(view, false); }
  void startSmartShining(const std::shared_ptr<platform::ui::View>& view) { animate(view, true); }
  void stopSmartShining(const std::shared_ptr<platform::ui::View>& view) { animate(view, false); }

  // Starts the shimmer on `view` when `start` is true, stops it otherwise.
  void animate(const std::shared_ptr<platform::ui::View>& view, bool start);

 private:
  // Room for the views a shimmer runs on; the shimmer finds them by their layers instead.
  std::vector<std::shared_ptr<platform::ui::View>> animatedViews;
};

}  // namespace searchkit
