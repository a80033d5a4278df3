#pragma once

#include <memory>

#include "app/PVUIUtil.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class Control;
class Label;
class Switch;
class View;
}  // namespace platform::ui

namespace keyvant {

class PVSwitch;

// The security screen of the settings tab: the app passcode, restrict sign-in and disable MFA,
// each acting at once behind the owner check or a confirmation.
class PVSecurityPolicyViewController : public platform::ui::ViewController {
 public:
  static constexpr const char* kPassCodeKey = "isPassCodeEnabled";

  std::weak_ptr<platform::ui::View> viewDisableMFA;
  std::weak_ptr<platform::ui::View> viewRestrictSignIn;
  std::weak_ptr<platform::ui::View> viewAppLock;
  std::weak_ptr<platform::ui::Label> labelDisableMFA;
  std::weak_ptr<platform::ui::Label> labelPassCode;
  std::weak_ptr<platform::ui::Label> labelRestrictSignin;
  std::weak_ptr<platform::ui::Label> labelPassCodeSubtitile;
  std::weak_ptr<platform::ui::Label> labelRestrictSubtitle;
  std::weak_ptr<platform::ui::Label> labelDisableMFAsubtitle;
  std::weak_ptr<PVSwitch> switchPassCode;
  std::weak_ptr<PVSwitch> switchRestrictSignin;
  std::weak_ptr<PVSwitch> switchDisableMFA;

  void loadView() override;
  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  void setLabels();
  void switchedPasscode(platform::ui::Control& sender);
  void switchedRestrictSignin(platform::ui::Control& sender);
  void switchedDisableMFA(platform::ui::Control& sender);

 private:
  // Lays the rows out across `width`.
  void placeForWidth(double width);
  void sendRestrictSignIn(bool setOn);
  // Leads to home's own set-up of MFA, closing this screen.
  void setUpMFAOnHome();
  void confirmDisableMode();
  // Turns MFA off for the account whose screen this is; the change covers the row until it ends.
  void sendDisableMode();
};

}  // namespace keyvant
