/*
 * Places one controller's screen inside another's.
 */
#include "search_ui/Utils/ViewControllerExtensions.h"

#include "platform/ui/View.h"

namespace searchkit {

namespace ui = platform::ui;

void add(ui::ViewController& parent, const std::shared_ptr<ui::ViewController>& childViewController) {
  childViewController->beginAppearanceTransition(false, true);
  parent.addChild(childViewController);
  parent.view()->addSubview(childViewController->view());
  // Told last, once the child is registered and its view is in place; shared_from_this needs the
  // parent to be owned by a shared_ptr.
  childViewController->didMove(std::static_pointer_cast<ui::ViewController>(parent.shared_from_this()));
  childViewController->endAppearanceTransition();
}

}  // namespace searchkit
