#pragma once

#include <memory>

namespace platform::ui {

class PercentDrivenInteractiveTransition;
class PresentationController;
class ViewController;
class ViewControllerAnimatedTransitioning;

// Supplies the presentation controller of a custom presentation.
class ViewControllerTransitioningDelegate {
 public:
  virtual ~ViewControllerTransitioningDelegate() = default;

  // None falls back to the plain presentation controller.
  virtual std::shared_ptr<PresentationController> presentationController(
      const std::shared_ptr<ViewController>& /*presented*/,
      const std::shared_ptr<ViewController>& /*presenting*/,
      const std::shared_ptr<ViewController>& /*source*/) {
    return nullptr;
  }
  // The animation of the presented screen's dismissal; none leaves it to the platform.
  virtual std::shared_ptr<ViewControllerAnimatedTransitioning> dismissalAnimationController(
      const std::shared_ptr<ViewController>& /*dismissed*/) {
    return nullptr;
  }
  // A driver that makes the dismissal interactive; none runs the animation at once.
  virtual std::shared_ptr<PercentDrivenInteractiveTransition> dismissalInteractionController(
      const std::shared_ptr<ViewControllerAnimatedTransitioning>& /*animator*/) {
    return nullptr;
  }
};

}  // namespace platform::ui
