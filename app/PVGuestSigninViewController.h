#pragma once

#include <memory>

#include "platform/ui/ViewController.h"

namespace platform::ui {
class Button;
class Label;
}  // namespace platform::ui

namespace keyvant {

// The guest shell's invitation to bring a Kelo account into the app: both buttons start the
// sign-in the start screen offers.
class PVGuestSigninViewController : public platform::ui::ViewController {
 public:
  std::weak_ptr<platform::ui::Button> buttonSignup;
  std::weak_ptr<platform::ui::Label> welcomeTitle;
  std::weak_ptr<platform::ui::Label> saveBackupsTitle;
  std::weak_ptr<platform::ui::Label> saveBackupsSubtitle;
  std::weak_ptr<platform::ui::Label> multiAccountsTitle;
  std::weak_ptr<platform::ui::Label> multiAccountsSubtitle;

  void loadView() override;
  void signin();
  void createKeloAccount();
};

}  // namespace keyvant
