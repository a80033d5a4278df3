#pragma once

#include <memory>

namespace platform::ui {
class PanGestureRecognizer;
class PercentDrivenInteractiveTransition;
class ViewController;
}  // namespace platform::ui

namespace keyvant {

class PercentDrivenInteractor;

// A presented screen dragged down and away: each callback of the screen's vertical pan moves its
// interactor on. The drag's speed plays no part; a drag upwards counts as none.
class EdgeSwipeDismissal {
 public:
  // More than this share of the screen's height finishes the dismissal on release.
  static constexpr float kFinishingShare = 0.3F;

  static void handleScreenEdgeGesture(const std::shared_ptr<PercentDrivenInteractor>& interactor,
                                      const platform::ui::PanGestureRecognizer& gesture,
                                      platform::ui::ViewController& screen);
  // A screen's answer for the driver of its dismissal: its interactor while a drag is on, else
  // none, so that a dismissal by a button or in code runs the animation alone.
  static std::shared_ptr<platform::ui::PercentDrivenInteractiveTransition> interactionWhileDragged(
      const std::shared_ptr<PercentDrivenInteractor>& interactor);
};

}  // namespace keyvant
