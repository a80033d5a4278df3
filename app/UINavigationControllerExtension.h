#pragma once

namespace platform::ui {
class NavigationController;
}

namespace keyvant {

// The app's additions to navigation stacks.
class UINavigationControllerExtension {
 public:
  // Pops `viewsToPop` screens off the top; nothing when that would empty the stack (or is below 0).
  static void popViewControllers(platform::ui::NavigationController& navigation, int viewsToPop,
                                 bool animated);
};

}  // namespace keyvant
