#include "search_ui/Utils/ResponderExtensions.h"

namespace searchkit {

namespace ui = platform::ui;

std::shared_ptr<ui::ViewController> getParentViewController(const ui::View& view) {
  // A view's next responder is the screen it is the root of, else the view that holds it.
  if (auto screen = view.owningViewController()) return screen;
  for (auto next = view.superview(); next; next = next->superview()) {
    if (auto screen = next->owningViewController()) return screen;
  }
  return nullptr;
}

}  // namespace searchkit
