/*
 * Stacks a text input's own views upwards from the bottom edge of its window, and takes them out
 * again.
 */
#include "platform/ui/InputViewPlacement.h"

#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace platform::ui {

void InputViewPlacement::show(const View& input, std::initializer_list<std::shared_ptr<View>> views) {
  const auto window = input.window();
  if (!window) return;
  double bottom = window->bounds().height();
  for (const auto& view : views) {
    if (!view) continue;
    const double height = view->frame().height();
    // The first view ends up lowest: in a window 800 high, heights 300 and 44 give tops at 500 and
    // 456.
    bottom -= height;
    view->setFrame({0, bottom, window->bounds().width(), height});
    window->addSubview(view);
  }
}

void InputViewPlacement::hide(std::initializer_list<std::shared_ptr<View>> views) {
  for (const auto& view : views) {
    // A view whose direct superview is not a window stays where it is.
    if (view && std::dynamic_pointer_cast<Window>(view->superview())) view->removeFromSuperview();
  }
}

}  // namespace platform::ui
