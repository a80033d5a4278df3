/*
 * Supplies the parts of a slide-in transition: one presentation controller, and a new animator for
 * each showing and each closing. The flag given to the animator tells the two directions apart,
 * true for presenting and false for dismissing. The manager has no fields and these methods keep
 * nothing between calls.
 */
#include "app/SlideInPresentationManager.h"

#include "app/SlideInPresentationAnimator.h"
#include "app/SlideInPresentationController.h"

namespace keyvant {

std::shared_ptr<platform::ui::PresentationController> SlideInPresentationManager::presentationController(
    const std::shared_ptr<platform::ui::ViewController>& presented,
    const std::shared_ptr<platform::ui::ViewController>& presenting,
    const std::shared_ptr<platform::ui::ViewController>&) {
  // The third argument, the source screen, plays no part in the presentation.
  return SlideInPresentationController::make(presented, presenting);
}

std::shared_ptr<SlideInPresentationAnimator> SlideInPresentationManager::animationControllerForPresented(
    const std::shared_ptr<platform::ui::ViewController>&,
    const std::shared_ptr<platform::ui::ViewController>&,
    const std::shared_ptr<platform::ui::ViewController>&) {
  return std::make_shared<SlideInPresentationAnimator>(true);
}

std::shared_ptr<SlideInPresentationAnimator> SlideInPresentationManager::animationControllerForDismissed(
    const std::shared_ptr<platform::ui::ViewController>&) {
  return std::make_shared<SlideInPresentationAnimator>(false);
}

}  // namespace keyvant
