/*
 * Works out what the bar shows from its stack of navigation items: the last is the top one, whose
 * title view becomes a subview, and the one before it names the back button. A new bar copies the
 * shared appearance, so changing that later leaves existing bars as they are.
 */
#include "platform/ui/NavigationBar.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"

namespace platform::ui {

NavigationBar::Appearance& NavigationBar::appearance() {
  static Appearance proxy;
  return proxy;
}

void NavigationBar::resetAppearance() { appearance() = Appearance{}; }

NavigationBar::NavigationBar()
    : titleTextAttributes_(appearance().titleTextAttributes),
      largeTitleTextAttributes_(appearance().largeTitleTextAttributes),
      barTintColor_(appearance().barTintColor),
      translucent_(appearance().isTranslucent) {
  // The tint colour belongs to the base view, so it cannot join the initialiser list.
  setTintColor(appearance().tintColor);
}

void NavigationBar::showTopTitleView() {
  const auto item = topItem();
  const auto view = item ? item->titleView() : nullptr;
  const auto shown = shownTitleView_.lock();
  if (shown == view) return;
  // The old title view may have moved to another parent since; it is removed only while it still
  // lies in this bar.
  if (shown && shown->superview().get() == this) shown->removeFromSuperview();
  shownTitleView_ = view;
  if (view) addSubview(view);
}

void NavigationBar::sizeToFit() {
  const auto container = superview();
  const auto current = frame();
  setFrame({current.minX(), current.minY(), container ? container->bounds().width() : current.width(), kHeight});
}

std::shared_ptr<NavigationItem> NavigationBar::topItem() const {
  return items_.empty() ? nullptr : items_.back();
}

std::shared_ptr<NavigationItem> NavigationBar::backItem() const {
  return items_.size() < 2 ? nullptr : items_[items_.size() - 2];
}

std::optional<std::string> NavigationBar::backButtonTitle() const {
  auto back = backItem();
  const auto top = topItem();
  if (!back || (top && top->hidesBackButton())) return std::nullopt;
  // Left items take the back button's place, unless the screen asks for both.
  if (top && !top->leftBarButtonItems().empty() && !top->leftItemsSupplementBackButton()) return std::nullopt;
  // A bar button item without a display title falls through to the next source.
  if (back->backBarButtonItem()) {
    if (auto title = back->backBarButtonItem()->displayTitle()) return title;
  }
  if (back->backButtonTitle()) return back->backButtonTitle();
  if (back->title()) return back->title();
  return "Back";
}

}  // namespace platform::ui
