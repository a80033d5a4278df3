/*
 * Turns a downward drag into an interactive dismissal. The gesture handler starts the dismissal
 * and drives the interactor, while interactionWhileDragged() hands that interactor out only during
 * a drag. Both rely on the interactor's `hasStarted` flag.
 */
#include "app/EdgeSwipeDismissal.h"

#include <algorithm>

#include "app/PercentDrivenInteractor.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace keyvant {

namespace ui = platform::ui;

void EdgeSwipeDismissal::handleScreenEdgeGesture(const std::shared_ptr<PercentDrivenInteractor>& interactor,
                                                 const ui::PanGestureRecognizer& gesture, ui::ViewController& screen) {
  if (!interactor) return;
  const auto view = screen.view();
  const double height = view->bounds().height();
  // The drag as a share of the view's height: 200 points down in 800 is 0.25. An upward drag
  // clamps to 0, and a view without height counts as not dragged.
  const float drag = height > 0 ? static_cast<float>(gesture.translationInView().y / height) : 0.0F;
  const float progress = std::clamp(drag, 0.0F, 1.0F);
  switch (gesture.state()) {
    case ui::GestureRecognizerState::began:
      // Set before dismiss(), since interactionWhileDragged() answers null until then and the
      // dismissal would not follow the finger.
      interactor->hasStarted = true;
      // A drag decides by its own changes, never by the drag before.
      interactor->shouldFinish = false;
      screen.dismiss(true);
      break;
    case ui::GestureRecognizerState::changed:
      // Judged again at every change, so dragging back up withdraws the decision; the end of the
      // drag uses the last one.
      interactor->shouldFinish = progress > kFinishingShare;
      interactor->updateInteractiveTransition(progress);
      break;
    case ui::GestureRecognizerState::ended:
      interactor->hasStarted = false;
      if (interactor->shouldFinish) {
        interactor->finishInteractiveTransition();
      } else {
        interactor->cancelInteractiveTransition();
      }
      break;
    // An interrupted drag puts the screen back however far it had come.
    case ui::GestureRecognizerState::cancelled:
      interactor->hasStarted = false;
      interactor->cancelInteractiveTransition();
      break;
    default:
      break;
  }
}

std::shared_ptr<ui::PercentDrivenInteractiveTransition> EdgeSwipeDismissal::interactionWhileDragged(
    const std::shared_ptr<PercentDrivenInteractor>& interactor) {
  if (interactor && interactor->hasStarted) return interactor;
  return nullptr;
}

}  // namespace keyvant
