#pragma once

#include <memory>
#include <vector>

#include "platform/ui/NavigationBarDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {

class GestureRecognizer;
class NavigationBar;
class NavigationControllerDelegate;

// A stack of screens showing the top one under a navigation bar. The stack is the controller's
// children, bottom first. It answers for its bar, and a swipe from the screen's edge (its
// interactive pop gesture) pops the top screen.
class NavigationController : public ViewController, public NavigationBarDelegate {
 public:
  NavigationController();
  // With a bar of the app's own class, as a storyboard's navigation controller may name one.
  explicit NavigationController(std::shared_ptr<NavigationBar> navigationBar);
  static std::shared_ptr<NavigationController> withRootViewController(std::shared_ptr<ViewController> root);

  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return children(); }
  // Duplicates and empty entries are left out.
  void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated);
  // Refuses, with a console line, a screen that is already shown somewhere.
  virtual void pushViewController(const std::shared_ptr<ViewController>& controller, bool animated);
  // None when only the root is left.
  std::shared_ptr<ViewController> popViewController(bool animated);
  std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);
  // Nothing is popped, and the console says why, when `controller` is not in the stack.
  std::vector<std::shared_ptr<ViewController>> popToViewController(
      const std::shared_ptr<ViewController>& controller, bool animated);
  std::shared_ptr<ViewController> topViewController() const;
  // What is presented over this controller, else the top screen.
  std::shared_ptr<ViewController> visibleViewController() const;

  const std::shared_ptr<NavigationBar>& navigationBar() const { return navigationBar_; }
  bool isNavigationBarHidden() const;
  void setNavigationBarHidden(bool hidden, bool animated);

  // Attached to the controller's view once it loads; a completed swipe pops the top screen.
  const std::shared_ptr<GestureRecognizer>& interactivePopGestureRecognizer() const { return popGesture_; }

  std::shared_ptr<NavigationControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<NavigationControllerDelegate> delegate) { delegate_ = std::move(delegate); }

  void loadView() override;

 protected:
  std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const override;

 private:
  // After the stack changed: the bar's items, the top screen's view, the appearance calls and
  // the delegate, with `previousTop` leaving.
  void showTop(const std::shared_ptr<ViewController>& previousTop, bool animated, bool isPush);
  std::vector<std::shared_ptr<ViewController>> popAbove(std::size_t keptCount, bool animated);
  void installTopView();

  void popGestureChanged(GestureRecognizer& recognizer);

  std::shared_ptr<NavigationBar> navigationBar_;
  std::shared_ptr<GestureRecognizer> popGesture_;
  std::weak_ptr<NavigationControllerDelegate> delegate_;
  std::weak_ptr<View> shownSearchBar_;
};

}  // namespace platform::ui
