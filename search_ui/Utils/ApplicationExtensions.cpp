/*
 * Finds the view controller to present from and answers questions about the device, the keyboard
 * and the window. One search walks recursively through containers and presented screens from a
 * given base; the other starts at the key window's root and looks a single level down.
 */
#include "search_ui/Utils/ApplicationExtensions.h"

#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

namespace searchkit {

namespace ui = platform::ui;

std::shared_ptr<ui::ViewController> topViewController(const std::shared_ptr<ui::ViewController>& base) {
  if (!base) return nullptr;
  // Containers are asked before presented screens, so a tab bar holding a navigation controller
  // resolves to the screen inside both. A navigation controller that shows nothing ends the walk
  // with null.
  if (const auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(base))
    return topViewController(navigation->visibleViewController());
  if (const auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(base)) {
    // Without a selected tab the walk goes on to what the tab bar presents, and failing that to
    // the tab bar itself.
    if (const auto selected = tabs->selectedViewController()) return topViewController(selected);
  }
  if (const auto presented = base->presentedViewController()) return topViewController(presented);
  return base;
}

std::shared_ptr<ui::ViewController> topViewcontroller() {
  const auto window = ui::Application::shared().keyWindow();
  const auto root = window ? window->rootViewController() : nullptr;
  if (!root) return nullptr;
  // A navigation root answers with the top of its stack, leaving out anything presented over it.
  // Another root is not returned itself, so the result is null while it presents nothing.
  if (const auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(root))
    return navigation->topViewController();
  return root->presentedViewController();
}

bool isKeyboardPresented() { return ui::Keyboard::isShown(); }

bool isPad() {
  return ui::Application::shared().traitCollection().userInterfaceIdiom == ui::UserInterfaceIdiom::pad;
}

bool isSplitOrSlideOver() {
  const auto& application = ui::Application::shared();
  const auto delegate = application.delegate();
  const auto window = delegate ? delegate->window() : nullptr;
  return window && window->frame() != application.screenBounds();
}

}  // namespace searchkit
