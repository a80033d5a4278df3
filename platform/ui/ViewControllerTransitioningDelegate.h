#pragma once

#include <memory>

namespace platform::ui {

class PresentationController;
class ViewController;

// Supplies the presentation controller of a custom presentation.
class ViewControllerTransitioningDelegate {
 public:
  virtual ~ViewControllerTransitioningDelegate() = default;

  // None falls back to the plain presentation controller.
  virtual std::shared_ptr<PresentationController> presentationController(
      const std::shared_ptr<ViewController>& /*presented*/,
      const std::shared_ptr<ViewController>& /*presenting*/,
      const std::shared_ptr<ViewController>& /*source*/) {
    return nullptr;
  }
};

}  // namespace platform::ui
