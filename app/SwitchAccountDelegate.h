#pragma once

#include <memory>

namespace platform::ui {
class ViewController;
}

namespace keyvant {

// Told that another account became the current one, to draw itself for it; asked to set MFA up
// for the current account as its own set-up control does.
class SwitchAccountDelegate {
 public:
  virtual ~SwitchAccountDelegate() = default;

  virtual void didSwitchAccount(const std::shared_ptr<platform::ui::ViewController>& viewController) = 0;
  virtual void setUpMFAForCurrentAccount() = 0;
};

}  // namespace keyvant
