#pragma once

#include <memory>

namespace platform::ui {
class ViewController;
}

namespace keyvant {

// The app's additions to windows.
class UIWindowExtension {
 public:
  // The screen on top, found from `controller` through navigation, tab and page containers and
  // presented screens; absent for none, and for a tab container without a selection.
  static std::shared_ptr<platform::ui::ViewController> getVisibleViewControllerFrom(
      const std::shared_ptr<platform::ui::ViewController>& controller);
};

}  // namespace keyvant
