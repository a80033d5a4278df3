/*
 * Walks down from a container to the screen it shows, calling itself until a screen presents
 * nothing further.
 */
#include "app/UIApplicationExtension.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"

namespace keyvant {

std::shared_ptr<platform::ui::ViewController> UIApplicationExtension::topViewController(
    const std::shared_ptr<platform::ui::ViewController>& controller) {
  if (!controller) return nullptr;
  if (const auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(controller)) {
    // When the stack reports no visible screen, the recursion ends at the null check above and
    // gives null, not the container.
    return topViewController(navigation->visibleViewController());
  }
  if (const auto tabs = std::dynamic_pointer_cast<platform::ui::TabBarController>(controller)) {
    if (const auto selected = tabs->selectedViewController()) return topViewController(selected);
  }
  if (const auto presented = controller->presentedViewController()) return topViewController(presented);
  return controller;
}

}  // namespace keyvant
