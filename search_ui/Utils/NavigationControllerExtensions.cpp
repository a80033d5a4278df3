/*
 * Pushes a screen and runs a completion once it is in place, using the transition's coordinator
 * when there is one.
 */
#include "search_ui/Utils/NavigationControllerExtensions.h"

#include "platform/ui/TransitionCoordinator.h"

namespace searchkit {

namespace ui = platform::ui;

void pushViewController(ui::NavigationController& navigationController,
                        const std::shared_ptr<ui::ViewController>& controller, bool animated,
                        std::function<void()> completion) {
  navigationController.pushViewController(controller, animated);
  // Asked for after the push, which is what starts the transition. Without a coordinator the
  // completion still runs, at the end.
  const auto& coordinator = navigationController.transitionCoordinator();
  if (animated && coordinator) {
    coordinator->animateAlongsideTransition({}, [completion = std::move(completion)](bool) {
      if (completion) completion();
    });
    return;
  }
  if (completion) completion();
}

}  // namespace searchkit
