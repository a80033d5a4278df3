#pragma once

#include <memory>

#include "platform/ui/ViewController.h"

namespace platform::ui {
class BarButtonItem;
class Button;
class Label;
}  // namespace platform::ui

namespace keyvant {

// The proposal to make this device the account's primary or a secondary authenticator device,
// shown as the window's root while the device's set-up is unfinished. A choice goes to the
// server, then the account is refreshed and the app shows what it then calls for.
class PVSecondaryConfigurationController : public platform::ui::ViewController {
 public:
  std::weak_ptr<platform::ui::Label> labelUserWelcome;
  std::weak_ptr<platform::ui::Label> labelWelcome;
  std::weak_ptr<platform::ui::Button> buttonPrimary;
  std::weak_ptr<platform::ui::Button> buttonSecondary;
  std::weak_ptr<platform::ui::BarButtonItem> skipItem;
  std::weak_ptr<platform::ui::Label> labelMakePrimary;
  std::weak_ptr<platform::ui::Label> labelMakeSecondary;
  std::weak_ptr<platform::ui::Label> labelMakePrimaryDesc;
  std::weak_ptr<platform::ui::Label> labelMakeSecondaryDesc;

  void loadView() override;
  void viewDidLoad() override;

  void setLabels();
  // Remembers that the current account declined the proposal, then flips to the tab bar.
  void skip();
  void makePrimary();
  void makeSecondary();
  void showBiometricConfirmation(bool makePrimary);
  void configure(bool makePrimary);

 private:
  void choose(bool makePrimary);
};

}  // namespace keyvant
