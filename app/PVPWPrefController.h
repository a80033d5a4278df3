#pragma once

#include <any>
#include <memory>

#include "platform/ui/ViewController.h"

namespace platform::ui {
class BarButtonItem;
class Button;
class Label;
class View;
}  // namespace platform::ui

namespace keyvant {

// The offer to set up MFA, shown to an account without an MFA mode: passwordless or keeping the
// password. The owner check decides whether approvals will ask for biometrics; the set-up screen
// then sends the choice. Only a skip is stored here.
class PVPWPrefController : public platform::ui::ViewController {
 public:
  // Passwordless (true) or keeping the password (false).
  bool isPasswordLess = true;
  // Approvals will ask for biometrics: the owner check passed.
  bool isBiometric = false;
  // Opened from home, where the prompt can only be closed.
  bool hideSkipOption = false;

  std::weak_ptr<platform::ui::Button> withPassword;
  std::weak_ptr<platform::ui::Button> withoutPassword;
  std::weak_ptr<platform::ui::BarButtonItem> buttonSkip;
  std::weak_ptr<platform::ui::BarButtonItem> buttonClose;
  std::weak_ptr<platform::ui::Label> labelHello;
  std::weak_ptr<platform::ui::Label> labelTitle;
  std::weak_ptr<platform::ui::Label> titleStateOfArtMFA;
  std::weak_ptr<platform::ui::Label> labelNote;
  std::weak_ptr<platform::ui::View> viewAlertBG;
  std::weak_ptr<platform::ui::View> viewAlert;
  std::weak_ptr<platform::ui::Label> labelAuthAlertTitle;
  std::weak_ptr<platform::ui::Label> labelAlertSubs;
  std::weak_ptr<platform::ui::Label> labelAlertSubtitle;
  std::weak_ptr<platform::ui::Button> buttonOK;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void prepare(platform::ui::StoryboardSegue& segue, const std::any& sender) override;

  void setTitles();
  void passwordLess();
  void showBiometricConfirmation();
  void keepPassword();
  void dismissPrompt();
  void skipAction();
  void dismissAlert();

 private:
  // Opens the set-up screen on the next turn of the main queue.
  void openSetupLater();
  // Asks whether to go on without biometrics; "PROCEED" opens the set-up screen.
  void offerToProceed(const std::string& title);
};

}  // namespace keyvant
