/*
 * Starts the looping animation in the screen's own view once the base class has finished its
 * loading step.
 */
#include "app/PVLottieViewController.h"

#include "app/LoopingAnimation.h"

namespace keyvant {

void PVLottieViewController::viewDidLoad() {
  platform::ui::ViewController::viewDidLoad();
  LoopingAnimation::play("onboarding_with_content", *view(), platform::ui::ContentMode::scaleToFill,
                         LoopingAnimation::Fit::unplaced);
}

}  // namespace keyvant
