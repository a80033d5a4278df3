/*
 * Collects the phone's description from the device, the model lookup and the app utility into one
 * value.
 */
#include "app/DeviceDetails.h"

#include "app/PVUtil.h"
#include "app/UIDeviceExtension.h"
#include "platform/foundation/Base32.h"
#include "platform/ui/Application.h"

namespace keyvant {

DeviceDetails DeviceDetails::current() {
  const auto& device = platform::ui::Application::shared().device();
  const auto util = PVUtil::shared();
  // Filled by position, and every field is a string, so a swapped pair would still compile.
  return {device.name, UIDeviceExtension::modelName(), device.systemVersion, util->appVersion(),
          util->deviceToken().value_or("")};
}

std::string DeviceDetails::encodedName() const {
  return platform::Base32::encode(platform::dataFromString(name));
}

}  // namespace keyvant
