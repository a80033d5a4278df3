#pragma once

#include <memory>

namespace platform::ui {
class ViewController;
class Window;
}  // namespace platform::ui

namespace keyvant {

// The app's additions to windows.
class UIWindowExtension {
 public:
  // The screen on top, found from `controller` through navigation, tab and page containers and
  // presented screens; absent for none, and for a tab container without a selection.
  static std::shared_ptr<platform::ui::ViewController> getVisibleViewControllerFrom(
      const std::shared_ptr<platform::ui::ViewController>& controller);
  // The same lookup from the window's root screen.
  static std::shared_ptr<platform::ui::ViewController> visibleViewController(
      const platform::ui::Window& window);
};

}  // namespace keyvant
