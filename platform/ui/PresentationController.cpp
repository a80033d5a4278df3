/*
 * Answers a presentation's default view and frame from weakly held objects, looked up afresh on
 * each call.
 */
#include "platform/ui/PresentationController.h"

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {

PresentationController::PresentationController(const std::shared_ptr<ViewController>& presented,
                                               const std::shared_ptr<ViewController>& presenting)
    : presented_(presented), presenting_(presenting) {}

std::shared_ptr<View> PresentationController::presentedView() const {
  auto presented = presentedViewController();
  return presented ? presented->view() : nullptr;
}

// Without a container, before the presentation begins or once that view is gone, this is the zero
// rectangle.
Rect PresentationController::frameOfPresentedViewInContainerView() const {
  auto container = containerView();
  return container ? container->bounds() : Rect{};
}

}  // namespace platform::ui
