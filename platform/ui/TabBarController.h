#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/ViewController.h"

namespace platform::ui {

class TabBar;
class TabBarControllerDelegate;

// Screens side by side, one showing at a time, chosen with the tab bar.
class TabBarController : public ViewController {
 public:
  TabBarController();

  // The tabs: the screens given to setViewControllers. A child added otherwise (a view laid over
  // the tabs) is no tab.
  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return tabs_; }
  // Keeps the selected screen when it is still among them, else selects the first (none when
  // there are none).
  void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated);

  std::optional<std::size_t> selectedIndex() const;
  // An index out of range is ignored with a console line.
  void setSelectedIndex(std::size_t index);
  std::shared_ptr<ViewController> selectedViewController() const { return selected_.lock(); }
  // A screen that is not one of the tabs is ignored with a console line.
  void setSelectedViewController(const std::shared_ptr<ViewController>& controller);

  // A person's tap on a tab: asks the delegate, selects, tells the delegate. Tapping the tab
  // that is already selected takes a navigation stack back to its root. False when the index is
  // out of range or the delegate refuses.
  bool tapTab(std::size_t index);

  // Its items are the tabs' items.
  const std::shared_ptr<TabBar>& tabBar() const { return tabBar_; }
  // Brings the tab bar up to date with the tabs' items; a tab that replaces its item calls it.
  void updateTabBar();

  std::shared_ptr<TabBarControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<TabBarControllerDelegate> delegate) { delegate_ = std::move(delegate); }

  void loadView() override;

 protected:
  std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const override;

 private:
  void select(const std::shared_ptr<ViewController>& controller);
  void installSelectedView();

  std::shared_ptr<TabBar> tabBar_;
  std::vector<std::shared_ptr<ViewController>> tabs_;
  std::weak_ptr<ViewController> selected_;
  std::weak_ptr<TabBarControllerDelegate> delegate_;
};

}  // namespace platform::ui
