#include "search_ui/Utils/ApplicationExtensions.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"

namespace searchkit {

namespace ui = platform::ui;

std::shared_ptr<ui::ViewController> topViewController(const std::shared_ptr<ui::ViewController>& base) {
  if (!base) return nullptr;
  if (const auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(base))
    return topViewController(navigation->visibleViewController());
  if (const auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(base)) {
    if (const auto selected = tabs->selectedViewController()) return topViewController(selected);
  }
  if (const auto presented = base->presentedViewController()) return topViewController(presented);
  return base;
}

}  // namespace searchkit
