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

  // Asks the owner (reason "Authenticate") and completes once: later on the main queue, without an
  // error once the owner is verified. When the device cannot check, the build's message says why
  // over `controller` and the completion runs before this returns, with the device's reason, or
  // "biometry not available" when it gives none. While the check waits, nothing in `controller`'s
  // window takes a touch, as under the system's prompt.
  static void showBiometricConfirmation(const std::shared_ptr<platform::ui::ViewController>& controller,
                                        Completion completion);
};

}  // namespace keyvant
