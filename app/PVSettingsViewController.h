#pragma once

#include "platform/ui/ViewController.h"

namespace platform::ui {
class Control;
}

namespace keyvant {

// The settings tab of the signed-in shell. For now it offers the profile form.
class PVSettingsViewController : public platform::ui::ViewController {
 public:
  void loadView() override;
  // Pushes the profile form of this screen's storyboard.
  virtual void editProfile(platform::ui::Control& sender);
};

}  // namespace keyvant
