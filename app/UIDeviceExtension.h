#pragma once

#include <string>

namespace keyvant {

// The app's additions to the device information.
class UIDeviceExtension {
 public:
  // The localised name of the device's biometry: Face ID, or Touch ID for any other device,
  // one without biometry included.
  static std::string bioType();
};

}  // namespace keyvant
