/*
 * Sizes and places a navigation bar whose subviews share one centre line. Bars made in code and
 * bars from an archive both pass through `setUp`, which needs a shared owner because the bar may
 * hand out a weak reference to itself as delegate.
 */
#include "search_ui/Navigation/KSNavigationBar.h"

#include "platform/ui/Application.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kCreatedHeight = 100;

}  // namespace

std::shared_ptr<KSNavigationBar> KSNavigationBar::make(ui::Rect frame) {
  auto bar = std::make_shared<KSNavigationBar>();
  bar->setFrame(frame);
  bar->setUp();
  return bar;
}

void KSNavigationBar::awakeFromNib() {
  NavigationBar::awakeFromNib();
  setUp();
}

void KSNavigationBar::setUp() {
  setBackgroundColor(ui::Color::green());
  if (!isManagedByNavigationController())
    setDelegate(std::weak_ptr<ui::NavigationBarDelegate>(sharedAs<KSNavigationBar>()));
  ui::Rect tall = frame();
  tall.size.height = kCreatedHeight;
  setFrame(tall);
}

// Ignores the offered size: the answer is the screen's width and `height`, 60 by default, whatever
// the frame's present height.
ui::Size KSNavigationBar::sizeThatFits(ui::Size) const {
  return {ui::Application::shared().screenBounds().width(), height};
}

void KSNavigationBar::layoutSubviews() {
  NavigationBar::layoutSubviews();
  ui::Rect moved = frame();
  moved.origin = navigationItemsOffset;
  setFrame(moved);
  // Only the vertical centre changes, so subviews keep their horizontal places.
  const double centreY = center().y;
  for (const auto& subview : subviews()) subview->setCenter({subview->center().x, centreY});
}

}  // namespace searchkit
