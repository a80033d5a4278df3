/*
 * Passes the container's layout on to its presentation controller, first the "will" call and then
 * the "did" call, and does nothing once the weakly held controller is gone.
 */
#include "platform/ui/internal/TransitionContainerView.h"

#include "platform/ui/PresentationController.h"

namespace platform::ui {

TransitionContainerView::TransitionContainerView(
    Rect frame, const std::shared_ptr<PresentationController>& presentationController)
    : View(frame), presentationController_(presentationController) {}

void TransitionContainerView::layoutSubviews() {
  auto presentationController = presentationController_.lock();
  if (!presentationController) return;
  presentationController->containerViewWillLayoutSubviews();
  presentationController->containerViewDidLayoutSubviews();
}

}  // namespace platform::ui
