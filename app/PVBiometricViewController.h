#pragma once

#include <functional>
#include <memory>
#include <optional>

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

  // Nothing shows over the lock before the owner has passed the check but the lock's own word on
  // the check: a screen asked for earlier waits, and shows over what the app shows once the check
  // has passed. Like a screen that presents, the waiting lock refuses a second one.
  void present(const std::shared_ptr<platform::ui::ViewController>& controller, bool animated,
               Completion completion = {}) override;
  void viewDidDisappear(bool animated) override;

 private:
  struct WaitingScreen {
    std::shared_ptr<platform::ui::ViewController> controller;
    bool animated = false;
    Completion completion;
  };

  // Once the owner has passed the check and the app has moved on from the lock.
  void presentWaitingScreen();

  bool ownerVerified_ = false;
  // While the check runs: what it presents is the lock's own.
  bool checking_ = false;
  std::optional<WaitingScreen> waitingScreen_;
};

}  // namespace keyvant
