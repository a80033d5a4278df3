#pragma once

#include <memory>

#include "platform/ui/Rect.h"

namespace platform::ui {
class View;
class ViewController;
}  // namespace platform::ui

namespace keyvant {

// Slides a presented panel up from below its container, and back down when it is dismissed,
// over 0.3 seconds.
class SlideInPresentationAnimator {
 public:
  // What the animator needs of a screen transition in progress. The toolkit runs its screen
  // transitions itself, so whoever drives a custom animator supplies this.
  class Transition {
   public:
    virtual ~Transition() = default;

    virtual std::shared_ptr<platform::ui::ViewController> fromViewController() const = 0;
    virtual std::shared_ptr<platform::ui::ViewController> toViewController() const = 0;
    virtual std::shared_ptr<platform::ui::View> containerView() const = 0;
    virtual platform::ui::Rect finalFrame(const platform::ui::ViewController& controller) const = 0;
    virtual void completeTransition(bool finished) = 0;
  };

  explicit SlideInPresentationAnimator(bool isPresentation) : isPresentation_(isPresentation) {}

  // True for the presentation's animator, false for the dismissal's.
  bool isPresentation() const { return isPresentation_; }

  double transitionDuration(const Transition& transition) const;
  void animateTransition(const std::shared_ptr<Transition>& transition) const;

 private:
  bool isPresentation_;
};

}  // namespace keyvant
