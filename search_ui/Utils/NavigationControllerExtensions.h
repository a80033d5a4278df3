#pragma once

#include <algorithm>
#include <functional>
#include <memory>

#include "platform/ui/NavigationController.h"

namespace searchkit {

// Pushes `controller`; `completion` runs when an animated push's transition completes, else at
// once.
void pushViewController(platform::ui::NavigationController& navigationController,
                        const std::shared_ptr<platform::ui::ViewController>& controller, bool animated,
                        std::function<void()> completion);

// The first screen of the kind on the stack, taken out of it to be pushed again on top; none
// without a stack or such a screen.
template <class Screen>
std::shared_ptr<Screen> takeFromStack(const std::shared_ptr<platform::ui::NavigationController>& navigation) {
  if (!navigation) return nullptr;
  auto stack = navigation->viewControllers();
  const auto found = std::find_if(stack.begin(), stack.end(), [](const auto& screen) {
    return std::dynamic_pointer_cast<Screen>(screen) != nullptr;
  });
  if (found == stack.end()) return nullptr;
  auto screen = std::dynamic_pointer_cast<Screen>(*found);
  stack.erase(found);
  navigation->setViewControllers(stack, false);
  return screen;
}

}  // namespace searchkit
