#pragma once

#include "platform/ui/ViewController.h"

namespace keyvant {

// A scene that only plays the onboarding animation with content.
class PVLottieViewController : public platform::ui::ViewController {
 public:
  void viewDidLoad() override;
};

}  // namespace keyvant
