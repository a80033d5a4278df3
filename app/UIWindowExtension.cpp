/*
 * Finds the screen the person sees by walking down from a starting controller, one container or
 * presentation per recursive step, until a controller leads no further.
 */
#include "app/UIWindowExtension.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/PageViewController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

namespace keyvant {

std::shared_ptr<platform::ui::ViewController> UIWindowExtension::getVisibleViewControllerFrom(
    const std::shared_ptr<platform::ui::ViewController>& controller) {
  if (!controller) return nullptr;
  if (const auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(controller)) {
    return getVisibleViewControllerFrom(navigation->visibleViewController());
  }
  if (const auto tabs = std::dynamic_pointer_cast<platform::ui::TabBarController>(controller)) {
    // Without a selection the null goes into the next call, whose first check answers absent.
    return getVisibleViewControllerFrom(tabs->selectedViewController());
  }
  // Asked before the page check, because a screen presented over a page container covers its
  // pages.
  if (const auto presented = controller->presentedViewController())
    return getVisibleViewControllerFrom(presented);
  if (const auto pages = std::dynamic_pointer_cast<platform::ui::PageViewController>(controller)) {
    // A container without pages is itself the answer; with several pages, the first one counts.
    return pages->viewControllers().empty() ? controller
                                            : getVisibleViewControllerFrom(pages->viewControllers().front());
  }
  return controller;
}

std::shared_ptr<platform::ui::ViewController> UIWindowExtension::visibleViewController(
    const platform::ui::Window& window) {
  return getVisibleViewControllerFrom(window.rootViewController());
}

}  // namespace keyvant
