/*
 * Carries a custom transition from its start to a single completion call. The driver holds the
 * context and animator while a gesture runs, then either hands the context to the animator or ends
 * it directly. Both outcomes meet in completeTransition, which restores the starting frame when
 * the transition did not complete.
 */
#include "platform/ui/ViewControllerTransitioning.h"

#include <algorithm>
#include <utility>

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {

ViewControllerContextTransitioning::ViewControllerContextTransitioning(std::weak_ptr<ViewController> from,
                                                                       std::weak_ptr<ViewController> to,
                                                                       std::shared_ptr<View> containerView,
                                                                       Completion completion)
    : from_(std::move(from)), to_(std::move(to)), container_(std::move(containerView)), completion_(std::move(completion)) {
  // Read now, before an animation can move the view; viewIfLoaded avoids loading a view just to
  // measure it.
  if (const auto screen = from_.lock(); screen && screen->viewIfLoaded()) fromFrame_ = screen->viewIfLoaded()->frame();
}

void ViewControllerContextTransitioning::completeTransition(bool didComplete) {
  if (completed_) return;
  // Set before the completion runs, so a nested or repeated call returns early.
  completed_ = true;
  if (!didComplete) {
    if (const auto screen = from_.lock(); screen && screen->viewIfLoaded()) screen->viewIfLoaded()->setFrame(fromFrame_);
  }
  if (completion_) std::exchange(completion_, nullptr)(didComplete);
}

void PercentDrivenInteractiveTransition::startInteractiveTransition(
    std::shared_ptr<ViewControllerContextTransitioning> context, std::shared_ptr<ViewControllerAnimatedTransitioning> animator) {
  context_ = std::move(context);
  animator_ = std::move(animator);
  percentComplete_ = 0;
}

void PercentDrivenInteractiveTransition::updateInteractiveTransition(double percentComplete) {
  // Only records progress, moving no view: 1.3 is kept as 1.0, -0.2 as 0.0.
  percentComplete_ = std::clamp(percentComplete, 0.0, 1.0);
}

void PercentDrivenInteractiveTransition::finishInteractiveTransition() {
  // Emptied first, so isInteracting is already false when the animator runs and a second finish or
  // cancel does nothing.
  const auto context = std::exchange(context_, nullptr);
  const auto animator = std::exchange(animator_, nullptr);
  if (!context) return;
  context->setTransitionWasCancelled(false);
  // From here the animator must call completeTransition itself.
  if (animator) return animator->animateTransition(context);
  context->completeTransition(true);
}

void PercentDrivenInteractiveTransition::cancelInteractiveTransition() {
  const auto context = std::exchange(context_, nullptr);
  animator_.reset();
  if (!context) return;
  // Set before completing, so the completion can read it.
  context->setTransitionWasCancelled(true);
  context->completeTransition(false);
}

}  // namespace platform::ui
