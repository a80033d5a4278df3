#pragma once

#include <functional>
#include <memory>

#include "platform/ui/ViewController.h"

namespace platform::ui {
class View;
}

namespace keyvant {

// The full-screen lock: it checks the device owner as it loads and lets the app go on only after
// a successful check; after a failed one it offers to check again.
class PVBiometricViewController : public platform::ui::ViewController {
 public:
  // Runs on the main queue after a successful check.
  std::function<void()> onCompletion;

  void loadView() override;
  void viewDidLoad() override;

  std::shared_ptr<platform::ui::View> alertView() const { return alertView_.lock(); }
  // The owner has passed the check; until then the lock stands.
  bool ownerVerified() const { return ownerVerified_; }

 private:
  void runCheck();
  void retry();

  std::weak_ptr<platform::ui::View> alertView_;
  bool ownerVerified_ = false;
};

}  // namespace keyvant
