#pragma once

#include <memory>

#include "platform/ui/ActionResult.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewQuery.h"
#include "platform/ui/Window.h"

namespace testsupport {

// A view some screen shows, on that screen in a new key window: the screen driver taps only
// what a person can see.
class ShownView {
 public:
  explicit ShownView(const std::shared_ptr<platform::ui::View>& view) {
    screen->view()->addSubview(view);
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
  }

  std::shared_ptr<platform::ui::ViewController> screen = std::make_shared<platform::ui::ViewController>();
  std::shared_ptr<platform::ui::Window> window = std::make_shared<platform::ui::Window>();
};

// The name the screen prints for a button: its identifier, else its title, else its picture's.
inline platform::ui::ViewQuery shownName(const platform::ui::Button& button) {
  if (!button.accessibilityIdentifier().empty()) {
    return platform::ui::ViewQuery::identifier(button.accessibilityIdentifier());
  }
  if (const auto title = button.currentTitle(); title && !title->empty()) {
    return platform::ui::ViewQuery::title(*title);
  }
  const auto image = button.currentImage();
  return platform::ui::ViewQuery::image(image ? image->name().value_or("") : "");
}

// The name a bar shows for its item: its title, else its picture's.
inline platform::ui::ViewQuery shownName(const platform::ui::BarButtonItem& item) {
  if (const auto title = item.displayTitle()) return platform::ui::ViewQuery::title(*title);
  const auto image = item.image();
  return platform::ui::ViewQuery::title(image ? image->name().value_or("") : "");
}

// A tap through the screen driver on the button or bar item, by the name the screen prints for it.
template <class Control>
platform::ui::ActionResult tapByName(const Control& control) {
  return platform::ui::ScreenDriver().tap(shownName(control));
}

}  // namespace testsupport
