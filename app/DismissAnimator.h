#pragma once

#include <memory>

#include "platform/ui/ViewControllerTransitioning.h"

namespace keyvant {

// The dismissed screen slides down by a full screen height, the screen below showing through.
class DismissAnimator : public platform::ui::ViewControllerAnimatedTransitioning {
 public:
  static constexpr double kDuration = 0.6;

  double transitionDuration(const std::shared_ptr<platform::ui::ViewControllerContextTransitioning>& context) override;
  void animateTransition(const std::shared_ptr<platform::ui::ViewControllerContextTransitioning>& context) override;
};

}  // namespace keyvant
