#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/foundation/Error.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class ActivityIndicatorView;
class Button;
class Control;
class Label;
}  // namespace platform::ui

namespace keyvant {

class PVSwitch;
class PVUser;

// The sign-out card for an account whose primary device this is while MFA is on: its sign-out
// button stays dimmed and deaf until the card's switch has turned MFA off on the server. Every
// state it shows and changes is that of the account it names. Views from the nib
// "PVLogoutPopUpController".
class PVLogoutPopUpController : public platform::ui::ViewController {
 public:
  static constexpr const char* kNibName = "PVLogoutPopUpController";

  std::weak_ptr<platform::ui::Label> labelDescription;
  std::weak_ptr<platform::ui::Label> labelDisableMFA;
  std::weak_ptr<platform::ui::Label> labelTitle;
  std::weak_ptr<platform::ui::Button> buttonSignout;
  std::weak_ptr<platform::ui::Button> buttonCancel;
  std::weak_ptr<platform::ui::View> viewPopUp;
  std::weak_ptr<PVSwitch> switchDisableMFA;
  std::weak_ptr<platform::ui::Label> labelEmail;
  std::weak_ptr<platform::ui::ActivityIndicatorView> activityIndicator;
  // Run by the sign-out button.
  std::function<void()> logoutBlock = [] {};
  // The account the card names; the current one when absent as the view loads.
  std::shared_ptr<PVUser> thisUser;

  // The switch and the sign-out button as the account's MFA state says.
  virtual void setSwitch();
  // After the owner check when the account uses biometrics, else after the person confirms.
  virtual void switchMFA(platform::ui::Control& sender);
  virtual void disableMFA();
  virtual void logoutClicked(platform::ui::Control& sender);
  // Closes the card; nothing else happens.
  virtual void cancelClicked(platform::ui::Control& sender);

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

 private:
  void confirmDisableMFA();
  void disableMFAAnswered(const std::optional<platform::Error>& error);
};

}  // namespace keyvant
