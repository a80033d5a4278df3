#pragma once

#include <functional>
#include <memory>

#include "platform/ui/Rect.h"

namespace platform::ui {

class View;
class ViewController;

// What a custom transition works with: the screens it moves between, the view it happens in, and
// the call that ends it, once.
class ViewControllerContextTransitioning {
 public:
  using Completion = std::function<void(bool didComplete)>;

  ViewControllerContextTransitioning(std::weak_ptr<ViewController> from, std::weak_ptr<ViewController> to,
                                     std::shared_ptr<View> containerView, Completion completion);

  std::shared_ptr<ViewController> fromViewController() const { return from_.lock(); }
  std::shared_ptr<ViewController> toViewController() const { return to_.lock(); }
  const std::shared_ptr<View>& containerView() const { return container_; }
  bool transitionWasCancelled() const { return cancelled_; }
  void setTransitionWasCancelled(bool cancelled) { cancelled_ = cancelled; }
  bool isCompleted() const { return completed_; }
  // A transition not completed puts the moving view back where it started.
  void completeTransition(bool didComplete);

 private:
  std::weak_ptr<ViewController> from_;
  std::weak_ptr<ViewController> to_;
  std::shared_ptr<View> container_;
  Completion completion_;
  Rect fromFrame_;
  bool cancelled_ = false;
  bool completed_ = false;
};

// The animation of a custom transition.
class ViewControllerAnimatedTransitioning {
 public:
  virtual ~ViewControllerAnimatedTransitioning() = default;
  virtual double transitionDuration(const std::shared_ptr<ViewControllerContextTransitioning>& context) = 0;
  virtual void animateTransition(const std::shared_ptr<ViewControllerContextTransitioning>& context) = 0;
};

// Drives a transition's animation by a gesture: the animation runs only once the gesture decides,
// to its end on finish, back to the start on cancel.
class PercentDrivenInteractiveTransition {
 public:
  virtual ~PercentDrivenInteractiveTransition() = default;

  void startInteractiveTransition(std::shared_ptr<ViewControllerContextTransitioning> context,
                                  std::shared_ptr<ViewControllerAnimatedTransitioning> animator);
  double percentComplete() const { return percentComplete_; }
  bool isInteracting() const { return context_ != nullptr; }
  void updateInteractiveTransition(double percentComplete);
  void finishInteractiveTransition();
  void cancelInteractiveTransition();

 private:
  std::shared_ptr<ViewControllerContextTransitioning> context_;
  std::shared_ptr<ViewControllerAnimatedTransitioning> animator_;
  double percentComplete_ = 0;
};

}  // namespace platform::ui
