#pragma once

#include <memory>

namespace platform::ui {
class ViewController;
}

namespace keyvant {

// Told by the accounts drawer once it has made another account the current one.
class SwitchAccountDelegate {
 public:
  virtual ~SwitchAccountDelegate() = default;
  virtual void didSwitchAccount(const std::shared_ptr<platform::ui::ViewController>& viewController) = 0;
};

}  // namespace keyvant
