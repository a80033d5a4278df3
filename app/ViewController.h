#pragma once

#include <memory>

#include "platform/ui/ViewController.h"

namespace platform::ui {
class Button;
}

namespace keyvant {

// The screen of a signed-out app: sign in, or go on as a guest.
class ViewController : public platform::ui::ViewController {
 public:
  // Hides both buttons when the view loads; set before that by a screen that shows this one.
  bool hideButtons = false;

  void loadView() override;
  void viewDidLoad() override;

  std::shared_ptr<platform::ui::Button> loginButton() const { return loginButton_.lock(); }
  std::shared_ptr<platform::ui::Button> guestButton() const { return guestButton_.lock(); }

 private:
  std::weak_ptr<platform::ui::Button> loginButton_;
  std::weak_ptr<platform::ui::Button> guestButton_;
};

}  // namespace keyvant
