#pragma once

#include "platform/ui/ViewController.h"

namespace keyvant {

// The proposal to make this device the account's primary or a secondary authenticator device.
class PVSecondaryConfigurationController : public platform::ui::ViewController {
 public:
  void loadView() override;

 private:
  // Remembers that the current account declined the proposal, then leaves it.
  void skip();
};

}  // namespace keyvant
