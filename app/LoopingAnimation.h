#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace platform::ui {
class AnimationView;
}

namespace keyvant {

// The app's vector animations as its screens play them: looping, in a host view.
class LoopingAnimation {
 public:
  enum class Fit { pinnedToEdges, hostBounds, unplaced };

  // Adds the named animation to `host`, placed by `fit`, and starts it.
  static std::shared_ptr<platform::ui::AnimationView> play(const std::string& name, platform::ui::View& host,
                                                           platform::ui::ContentMode mode, Fit fit);
};

}  // namespace keyvant
