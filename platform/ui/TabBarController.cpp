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
    if (controller && std::find(tabs.begin(), tabs.end(), controller) == tabs.end()) {
      tabs.push_back(controller);
    }
  }
  auto current = children();
  for (const auto& child : current) {
    if (std::find(tabs.begin(), tabs.end(), child) == tabs.end()) detachChild(child);
  }
  for (const auto& tab : tabs) attachChild(tab);
  reorderChildren(tabs);
  if (std::find(tabs.begin(), tabs.end(), selectedViewController()) == tabs.end()) {
    select(tabs.empty() ? nullptr : tabs.front());
  }
  updateTabBar();
}

std::optional<std::size_t> TabBarController::selectedIndex() const {
  auto found = std::find(children().begin(), children().end(), selectedViewController());
  if (found == children().end()) return std::nullopt;
  return static_cast<std::size_t>(found - children().begin());
}

void TabBarController::setSelectedIndex(std::size_t index) {
  if (index >= children().size()) {
    Console::log("Ignoring tab index " + std::to_string(index) + ": there are " +
                 std::to_string(children().size()) + " tabs");
    return;
  }
  select(children()[index]);
}

void TabBarController::setSelectedViewController(const std::shared_ptr<ViewController>& controller) {
  if (std::find(children().begin(), children().end(), controller) == children().end()) {
    Console::log("Ignoring selection of " +
                 (controller ? controller->displayName() : std::string("no screen")) +
                 ": it is not one of the tabs");
    return;
  }
  select(controller);
}

bool TabBarController::tapTab(std::size_t index) {
  if (index >= children().size()) return false;
  auto controller = children()[index];
  auto delegate = this->delegate();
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
  for (const auto& controller : children()) items.push_back(controller->tabBarItem());
  tabBar_->setItems(std::move(items));
  auto selected = selectedViewController();
  tabBar_->setSelectedItem(selected ? selected->tabBarItem() : nullptr);
}

void TabBarController::loadView() {
  auto view = std::make_shared<View>(Application::shared().screenBounds());
  tabBar_->setFrame({0, view->bounds().height() - TabBar::kHeight, view->bounds().width(), TabBar::kHeight});
  view->addSubview(tabBar_);
  setView(view);
  installSelectedView();
}

std::vector<std::shared_ptr<ViewController>> TabBarController::childrenForAppearance() const {
  auto selected = selectedViewController();
  if (!selected) return {};
  return {selected};
}

void TabBarController::select(const std::shared_ptr<ViewController>& controller) {
  auto previous = selectedViewController();
  if (previous == controller) return;
  const bool showing = appearanceState() == AppearanceState::appeared;
  if (showing && previous) previous->beginAppearanceTransition(false, false);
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
  view->insertSubview(selectedView, 0);
}

}  // namespace platform::ui
