#pragma once

#include <any>
#include <memory>

#include "app/MultiUserUtil/MFAModes.h"
#include "app/PVPreferredOptionsDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class BarButtonItem;
class ImageView;
class Label;
class View;
}  // namespace platform::ui

namespace keyvant {

class PVSwitch;
class RoundedButton;
class SlideInPresentationManager;

// Turns the current account's MFA on for the first time (set-up) or changes it (update):
// passwordless sign-in, biometric verification of approvals and the preferred mode. The account
// record changes only once the accounts server accepted the choice.
class PVEditMFAViewController : public platform::ui::ViewController, public PVPreferredOptionsDelegate {
 public:
  // Update (true) or first set-up (false).
  bool editMode = true;
  // The preferred mode that will be sent.
  MFAModes mode = MFAModes::Push;
  // Set-up: the choices made on the passwordless prompt.
  bool isPasswordLessSignIn = false;
  bool isBiometricSignIn = false;
  // The owner check passed once on this screen.
  bool isBioVerifiedOnce = false;
  // Opened from home: the close button, and home hears "updateHome" when done.
  bool showClose = false;

  std::weak_ptr<PVSwitch> switchPasswordless;
  std::weak_ptr<PVSwitch> switchBiometric;
  std::weak_ptr<RoundedButton> buttonPreference;
  std::weak_ptr<RoundedButton> buttonEnableMfa;
  std::weak_ptr<platform::ui::BarButtonItem> buttonClose;
  std::weak_ptr<platform::ui::BarButtonItem> buttonBack;
  std::weak_ptr<platform::ui::Label> titlePasswordless;
  std::weak_ptr<platform::ui::Label> titleDefaultMOde;
  std::weak_ptr<platform::ui::Label> titleBiometric;
  std::weak_ptr<platform::ui::ImageView> imagePasswordless;
  std::weak_ptr<platform::ui::ImageView> imagePrefMode;
  std::weak_ptr<platform::ui::ImageView> imageBiometric;
  std::weak_ptr<platform::ui::View> viewPasswordIconBG;
  std::weak_ptr<platform::ui::View> viewDefaultModeBG;
  std::weak_ptr<platform::ui::View> viewBiometricLogoBG;

  void loadView() override;
  void viewDidLoad() override;
  void prepare(platform::ui::StoryboardSegue& segue, const std::any& sender) override;
  void didSelectOptions(const std::shared_ptr<PVSelectModeViewController>& vc, int option) override;

  void setGradient();
  void setTitles();
  void goBack();
  void switchPasswordLess();
  void preferenceTapped();
  void switchBiometricChanged();
  void buttonDone();
  // Sends the choice for the account whose screen this is, once: while a change of how that
  // account signs in runs, the screen waits for it under its overlay.
  void configureMode();
  // The account `kuid` took the choice: its record keeps it, and while it is current the screen
  // closes (from home) or the tab shell comes (the set-up).
  void setupCompleted(const std::string& kuid, bool isPasswordless, MFAModes modePref, bool isBiometric,
                      bool isPrimary);
  // Keeps an accepted choice on the account's record; nothing once the account left.
  static void recordSetUp(const std::string& kuid, bool isPasswordless, MFAModes modePref, bool isBiometric,
                          bool isPrimary);
  // Enable shows while the choice differs from the account's.
  void showButton();
  void close();
  // In an update, a choice that differs from the account's and is not under way.
  bool holdsUnsentInput() const override;

  std::shared_ptr<SlideInPresentationManager> slideInTransitioningDelegate();

 private:
  void applyChosenRow(int option);
  bool choiceDiffersFromAccount() const;

  std::shared_ptr<SlideInPresentationManager> slideInTransitioningDelegate_;
};

}  // namespace keyvant
