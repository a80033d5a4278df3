#pragma once

#include <functional>
#include <memory>

#include "platform/ui/NavigationController.h"

namespace searchkit {

// Pushes `controller`; `completion` runs when an animated push's transition completes, else at
// once.
void pushViewController(platform::ui::NavigationController& navigationController,
                        const std::shared_ptr<platform::ui::ViewController>& controller, bool animated,
                        std::function<void()> completion);

}  // namespace searchkit
