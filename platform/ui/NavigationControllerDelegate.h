#pragma once

#include <memory>

namespace platform::ui {

class NavigationController;
class ViewController;

class NavigationControllerDelegate {
 public:
  virtual ~NavigationControllerDelegate() = default;

  virtual void willShow(NavigationController&, const std::shared_ptr<ViewController>& /*controller*/,
                        bool /*animated*/) {}
  virtual void didShow(NavigationController&, const std::shared_ptr<ViewController>& /*controller*/,
                       bool /*animated*/) {}
};

}  // namespace platform::ui
