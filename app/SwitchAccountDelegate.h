#pragma once

#include <memory>

namespace platform::ui {
class ViewController;
}

namespace keyvant {

// Told that another account became the current one, to draw itself for it.
class SwitchAccountDelegate {
 public:
  virtual ~SwitchAccountDelegate() = default;

  virtual void didSwitchAccount(const std::shared_ptr<platform::ui::ViewController>& viewController) = 0;
};

}  // namespace keyvant
