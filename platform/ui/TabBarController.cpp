/*
 * Shows one of several screens above a tab bar and moves between them. Selections, whether from
 * code, a tap or a new list of tabs, end in select(), which swaps the views, refreshes the bar and
 * sends the appearance calls. The selected screen is held weakly, as the tabs and not the
 * selection own the screens. Selecting works before the view is loaded: the choice is stored, and
 * loadView() installs it later.
 */
#include "platform/ui/TabBarController.h"

#include <algorithm>
#include <string>

#include "platform/foundation/Console.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarControllerDelegate.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/View.h"

namespace platform::ui {

TabBarController::TabBarController() : tabBar_(std::make_shared<TabBar>()) {}

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool) {
  std::vector<std::shared_ptr<ViewController>> tabs;
  for (auto& controller : controllers) {
    // Drops null entries and repeats, keeping the first of each. The rest of the class relies on
    // this: tabs_ holds no null, so updateTabBar() can dereference each tab and a null selection
    // is never found among them.
    if (controller && std::find(tabs.begin(), tabs.end(), controller) == tabs.end()) {
      tabs.push_back(controller);
    }
  }
  // Only the tabs it replaces leave: other children stay.
  for (const auto& previous : std::vector(tabs_)) {
    if (std::find(tabs.begin(), tabs.end(), previous) == tabs.end()) detachChild(previous);
  }
  for (const auto& tab : tabs) attachChild(tab);
  reorderChildren(tabs);
  tabs_ = tabs;
  // Runs after tabs_ is replaced, because select() refreshes the bar from tabs_.
  if (std::find(tabs.begin(), tabs.end(), selectedViewController()) == tabs.end()) {
    select(tabs.empty() ? nullptr : tabs.front());
  }
  // Needed even after select(), which returns early when the selection does not change, for
  // instance when the selected screen stays but its neighbours are new.
  updateTabBar();
}

std::optional<std::size_t> TabBarController::selectedIndex() const {
  auto found = std::find(tabs_.begin(), tabs_.end(), selectedViewController());
  if (found == tabs_.end()) return std::nullopt;
  return static_cast<std::size_t>(found - tabs_.begin());
}

void TabBarController::setSelectedIndex(std::size_t index) {
  if (index >= tabs_.size()) {
    Console::log("Ignoring tab index " + std::to_string(index) + ": there are " +
                 std::to_string(tabs_.size()) + " tabs");
    return;
  }
  select(tabs_[index]);
}

void TabBarController::setSelectedViewController(const std::shared_ptr<ViewController>& controller) {
  if (std::find(tabs_.begin(), tabs_.end(), controller) == tabs_.end()) {
    Console::log("Ignoring selection of " +
                 (controller ? controller->displayName() : std::string("no screen")) +
                 ": it is not one of the tabs");
    return;
  }
  select(controller);
}

bool TabBarController::tapTab(std::size_t index) {
  if (index >= tabs_.size()) return false;
  auto controller = tabs_[index];
  auto delegate = this->delegate();
  // The delegate can refuse before anything changes; it is asked even when the tab is already
  // selected.
  if (delegate && !delegate->shouldSelect(*this, controller)) return false;
  if (controller == selectedViewController()) {
    if (auto navigation = std::dynamic_pointer_cast<NavigationController>(controller)) {
      navigation->popToRootViewController(true);
    }
  } else {
    select(controller);
  }
  if (delegate) delegate->didSelect(*this, controller);
  return true;
}

void TabBarController::updateTabBar() {
  std::vector<std::shared_ptr<TabBarItem>> items;
  for (const auto& controller : tabs_) items.push_back(controller->tabBarItem());
  tabBar_->setItems(std::move(items));
  auto selected = selectedViewController();
  tabBar_->setSelectedItem(selected ? selected->tabBarItem() : nullptr);
}

void TabBarController::loadView() {
  auto view = std::make_shared<View>(Application::shared().screenBounds());
  // The bar sits at the bottom edge: in a view 812 high it starts at 812 - 83 = 729.
  tabBar_->setFrame({0, view->bounds().height() - TabBar::kHeight, view->bounds().width(), TabBar::kHeight});
  view->addSubview(tabBar_);
  // Must come before installSelectedView(), which does nothing until the controller has a view.
  setView(view);
  installSelectedView();
}

std::vector<std::shared_ptr<ViewController>> TabBarController::childrenForAppearance() const {
  // Only the selected screen is on show, so only it takes part in this controller's own appearance
  // changes.
  auto selected = selectedViewController();
  if (!selected) return {};
  return {selected};
}

void TabBarController::select(const std::shared_ptr<ViewController>& controller) {
  auto previous = selectedViewController();
  if (previous == controller) return;
  const bool showing = appearanceState() == AppearanceState::appeared;
  // The old screen hears that it will disappear while its view is still in place. The new one
  // begins only after its view is installed, and both end once the swap is done.
  if (showing && previous) previous->beginAppearanceTransition(false, false);
  // Takes the view out only if it still lies in this controller's view, so one that has been moved
  // elsewhere stays there.
  if (previous && previous->viewIfLoaded() && previous->viewIfLoaded()->superview() == viewIfLoaded()) {
    previous->viewIfLoaded()->removeFromSuperview();
  }
  selected_ = controller;
  installSelectedView();
  updateTabBar();
  if (showing && controller) controller->beginAppearanceTransition(true, false);
  if (showing && previous) previous->endAppearanceTransition();
  if (showing && controller) controller->endAppearanceTransition();
}

void TabBarController::installSelectedView() {
  auto view = viewIfLoaded();
  auto selected = selectedViewController();
  if (!view || !selected) return;
  auto selectedView = selected->view();
  selectedView->setFrame(view->bounds());
  // Index 0 puts the screen beneath the tab bar and other views laid over the tabs.
  view->insertSubview(selectedView, 0);
}

}  // namespace platform::ui
