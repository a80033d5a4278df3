#pragma once

#include <memory>

#include "platform/ui/IndexPath.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "search_ui/Callouts/CalloutVCData.h"

namespace searchkittest {

// The screen the results list would open for the row, pushed on a navigation controller that a
// key window shows.
struct OpenedCallout {
  std::shared_ptr<platform::ui::Window> window = std::make_shared<platform::ui::Window>();
  std::shared_ptr<platform::ui::NavigationController> navigation =
      platform::ui::NavigationController::withRootViewController(
          std::make_shared<platform::ui::ViewController>());

  template <class Screen>
  std::shared_ptr<Screen> push(std::shared_ptr<searchkit::CalloutVCData> loader) {
    auto screen = Screen::vcInstanceFromStoryboard();
    if (!screen) return nullptr;
    screen->calloutVCData = std::move(loader);
    screen->resultCellIndexPath = platform::ui::IndexPath{0, 3};
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    navigation->pushViewController(screen, false);
    return screen;
  }
};

}  // namespace searchkittest
