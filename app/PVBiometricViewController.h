#pragma once

#include <functional>
#include <memory>

#include "platform/ui/ViewController.h"

namespace platform::ui {
class Button;
class Label;
class View;
}  // namespace platform::ui

namespace keyvant {

// The full-screen lock: it checks the device owner as it loads and lets the app go on only after
// a successful check; after a failed one its alert card offers to check again.
class PVBiometricViewController : public platform::ui::ViewController {
 public:
  std::weak_ptr<platform::ui::Label> labelTitle;
  std::weak_ptr<platform::ui::Label> labelAlertSubtitle;
  std::weak_ptr<platform::ui::Label> labelAlertSubs;
  std::weak_ptr<platform::ui::Button> buttonOK;
  std::weak_ptr<platform::ui::View> viewAlert;
  // Runs on the main queue after a successful check.
  std::function<void()> onCompletion;

  void loadView() override;
  void viewDidLoad() override;

  // The alert card's OK: hides the card and checks again.
  void dismissAlert();
  void showBiometricConfirmation();
  void showAlert();

  // The owner has passed the check; until then the lock stands.
  bool ownerVerified() const { return ownerVerified_; }

  // Nothing of the app shows in the window before the owner has passed the check, but the lock's
  // own word on the check: the rest waits, and shows once the check has passed.
  bool keepsWindow() const override { return !ownerVerified_ && !checking_; }

 private:
  bool ownerVerified_ = false;
  // While the check runs: what it shows is the lock's own.
  bool checking_ = false;
};

}  // namespace keyvant
