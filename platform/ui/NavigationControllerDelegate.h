#pragma once

#include <memory>

namespace platform::ui {

class NavigationController;
class ViewController;
class ViewControllerAnimatedTransitioning;

// Which way a navigation controller's stack is moving.
enum class NavigationControllerOperation { none, push, pop };

class NavigationControllerDelegate {
 public:
  virtual ~NavigationControllerDelegate() = default;

  virtual void willShow(NavigationController&, const std::shared_ptr<ViewController>& /*controller*/,
                        bool /*animated*/) {}
  virtual void didShow(NavigationController&, const std::shared_ptr<ViewController>& /*controller*/,
                       bool /*animated*/) {}
  // Asked before each push and pop changes the top screen. The stand-in's transitions finish at
  // once whatever the answer, so an animator given is not run.
  virtual std::shared_ptr<ViewControllerAnimatedTransitioning> animationControllerFor(
      NavigationController&, NavigationControllerOperation /*operation*/,
      const std::shared_ptr<ViewController>& /*from*/, const std::shared_ptr<ViewController>& /*to*/) {
    return nullptr;
  }
};

}  // namespace platform::ui
