/*
 * Slides the leaving screen off the bottom while the screen it covered lies beneath it. The frame
 * change is animated, and its completion reports the outcome to the context.
 */
#include "app/DismissAnimator.h"

#include <algorithm>

#include "platform/ui/Application.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace keyvant {

namespace ui = platform::ui;

double DismissAnimator::transitionDuration(const std::shared_ptr<ui::ViewControllerContextTransitioning>&) {
  return kDuration;
}

void DismissAnimator::animateTransition(const std::shared_ptr<ui::ViewControllerContextTransitioning>& context) {
  const auto from = context->fromViewController();
  const auto to = context->toViewController();
  if (!from || !to) return;
  const auto container = context->containerView();
  const auto fromView = from->view();
  if (container) {
    const auto& siblings = container->subviews();
    const auto at = std::find(siblings.begin(), siblings.end(), fromView);
    // Inserting at the leaving view's own index pushes that view up by one, so it stays in front.
    // When it is not among the subviews, the index is their count.
    container->insertSubview(to->view(), static_cast<std::size_t>(at - siblings.begin()));
  }
  const auto screen = ui::Application::shared().screenBounds();
  const ui::Rect target{0, screen.height(), screen.width(), screen.height()};
  ui::View::animate(
      transitionDuration(context), [fromView, target] { fromView->setFrame(target); },
      [context](bool) { context->completeTransition(!context->transitionWasCancelled()); });
}

}  // namespace keyvant
