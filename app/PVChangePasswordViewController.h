#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/PVNextButtonDelegate.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class Button;
class Control;
class Label;
class TextField;
}  // namespace platform::ui

namespace keyvant {

class PVNextButtonView;

// The password change in two steps, two instances of this screen on one navigation stack: the
// current password, then the new one, which sends both.
class PVChangePasswordViewController : public platform::ui::ViewController,
                                       public PVNextButtonDelegate,
                                       public platform::ui::TextFieldDelegate {
 public:
  enum class PWDView : int { oldPassword = 0, newPassword = 1 };

  PWDView currentMode = PWDView::oldPassword;
  std::weak_ptr<platform::ui::Label> labelDescription;
  std::weak_ptr<platform::ui::Label> labelPasswordTitle;
  std::weak_ptr<platform::ui::TextField> fieldPassword;
  std::optional<std::string> oldPassword;
  std::optional<std::string> newPassword;
  std::shared_ptr<PVNextButtonView> nextView;

  // The step's title key.
  static std::string title(PWDView mode);
  // The current account's password rules; empty without an account or a policy.
  static std::string desc();

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // Shows or hides the typed password.
  void refresh(platform::ui::Control& sender);
  void textFieldDidChange();
  void nextButtonClicked() override;
  void didEndEditing(platform::ui::TextField&) override {}
  void closeButtonClicked();
  void backButtonClicked();
  // The password typed at this step, under the next step too: it goes only with the last.
  bool holdsUnsentInput() const override;

 private:
  void changeMode();
  void changePassword();
};

}  // namespace keyvant
