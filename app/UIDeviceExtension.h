#pragma once

#include <memory>
#include <string>

namespace platform::ui {
class Image;
}

namespace keyvant {

// The app's additions to the device information.
class UIDeviceExtension {
 public:
  // The marketing name of the device's model ("iPhone X"), or the hardware identifier itself when
  // the table lacks it; the simulator is "Simulator " and the simulated model. Worked out once for
  // the device's identifier; safe from any thread.
  static std::string modelName();
  // Forgets the worked-out name, for tests that change the device.
  static void resetModelName();

  // The localised name of the device's biometry: Face ID, or Touch ID for any other device,
  // one without biometry included.
  static std::string bioType();
  // "faceid_setup" on a Face ID device, else "touchid_setup".
  static std::shared_ptr<const platform::ui::Image> bioIcon();
  // "faceid_setup-2" on a Face ID device, else "touchid_setup-2".
  static std::shared_ptr<const platform::ui::Image> authHomeBioIcon();
  // The localised "EditMFA_biometric_title" with the biometry's name filled in.
  static std::string bioDescription();
};

}  // namespace keyvant
