#pragma once

#include <memory>

#include "platform/ui/ViewControllerTransitioningDelegate.h"

namespace keyvant {

class SlideInPresentationAnimator;

// The transitioning delegate of a slide-in panel. A presenting screen keeps one and hands it to
// the panel screen together with the custom presentation style.
class SlideInPresentationManager : public platform::ui::ViewControllerTransitioningDelegate {
 public:
  std::shared_ptr<platform::ui::PresentationController> presentationController(
      const std::shared_ptr<platform::ui::ViewController>& presented,
      const std::shared_ptr<platform::ui::ViewController>& presenting,
      const std::shared_ptr<platform::ui::ViewController>& source) override;
  std::shared_ptr<SlideInPresentationAnimator> animationControllerForPresented(
      const std::shared_ptr<platform::ui::ViewController>& presented,
      const std::shared_ptr<platform::ui::ViewController>& presenting,
      const std::shared_ptr<platform::ui::ViewController>& source);
  std::shared_ptr<SlideInPresentationAnimator> animationControllerForDismissed(
      const std::shared_ptr<platform::ui::ViewController>& dismissed);
};

}  // namespace keyvant
