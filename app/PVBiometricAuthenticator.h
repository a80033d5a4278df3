#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/foundation/Error.h"

namespace platform::ui {
class ViewController;
}

namespace keyvant {

// The device-owner check in front of every sensitive action.
class PVBiometricAuthenticator {
 public:
  using Completion = std::function<void(std::optional<platform::Error> error)>;

  // Asks the owner (reason "Authenticate") and completes on the main queue, without an error once
  // the owner is verified. When the device cannot check, says why over `controller` first and
  // completes with that error; a device that cannot check but gives no reason passes.
  static void showBiometricConfirmation(const std::shared_ptr<platform::ui::ViewController>& controller,
                                        Completion completion);
};

}  // namespace keyvant
