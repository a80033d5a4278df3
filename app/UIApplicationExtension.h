#pragma once

#include <memory>

namespace platform::ui {
class ViewController;
}

namespace keyvant {

// The app's additions to the application.
class UIApplicationExtension {
 public:
  // The screen on top of `controller`: through navigation stacks, selected tabs and presented
  // screens. A tab container without a selection continues with what it presents.
  static std::shared_ptr<platform::ui::ViewController> topViewController(
      const std::shared_ptr<platform::ui::ViewController>& controller);
};

}  // namespace keyvant
