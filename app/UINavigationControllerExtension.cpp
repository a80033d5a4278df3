/*
 * Drops several screens in one move by popping to the screen that should end up on top.
 */
#include "app/UINavigationControllerExtension.h"

#include <cstddef>

#include "platform/ui/NavigationController.h"

namespace keyvant {

void UINavigationControllerExtension::popViewControllers(platform::ui::NavigationController& navigation,
                                                         int viewsToPop, bool animated) {
  const auto& stack = navigation.viewControllers();
  if (viewsToPop < 0 || static_cast<std::size_t>(viewsToPop) >= stack.size()) return;
  // With 4 screens and 2 to pop, the target is index 4 - 2 - 1 = 1.
  navigation.popToViewController(stack[stack.size() - static_cast<std::size_t>(viewsToPop) - 1], animated);
}

}  // namespace keyvant
