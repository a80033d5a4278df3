/*
 * Animates a panel's view between its final frame and the same frame moved below the container.
 * The isPresentation_ flag picks the controller, the direction and whether the view is added at
 * the start or removed at the end. Both ways out report to the transition through
 * completeTransition.
 */
#include "app/SlideInPresentationAnimator.h"

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace keyvant {
namespace {

constexpr double kDuration = 0.3;

platform::ui::Rect movedTo(platform::ui::Rect frame, double y) {
  frame.origin.y = y;
  return frame;
}

}  // namespace

double SlideInPresentationAnimator::transitionDuration(const Transition&) const { return kDuration; }

void SlideInPresentationAnimator::animateTransition(const std::shared_ptr<Transition>& transition) const {
  const auto controller = isPresentation_ ? transition->toViewController() : transition->fromViewController();
  const auto container = transition->containerView();
  // Without a screen or a container the transition is still completed, as failed, before any view
  // is touched.
  if (!controller || !container) return transition->completeTransition(false);
  const auto view = controller->view();
  if (isPresentation_) container->addSubview(view);

  const auto finalFrame = transition->finalFrame(*controller);
  // Used as the panel's y: in a container 800 high the hidden panel starts at 800, just past the
  // bottom edge.
  const double below = container->frame().height();
  const auto shownFrame = finalFrame;
  const auto hiddenFrame = movedTo(finalFrame, below);
  view->setFrame(isPresentation_ ? hiddenFrame : shownFrame);
  // Copied so that the blocks do not need the animator, which may be gone before they run.
  const bool presenting = isPresentation_;
  platform::ui::View::animate(
      transitionDuration(*transition),
      [view, presenting, shownFrame, hiddenFrame] { view->setFrame(presenting ? shownFrame : hiddenFrame); },
      [transition, view, presenting](bool finished) {
        if (!presenting) view->removeFromSuperview();
        transition->completeTransition(finished);
      });
}

}  // namespace keyvant
