/*
 * Builds the JSON object that describes one device in the list, registration and update replies.
 * Its values come from the registration and its description, except for the mark of the asking
 * device, which the caller passes in because the registry does not know who asks.
 */
#include "localkelo/accounts/DeviceReplies.h"

#include <nlohmann/json.hpp>

namespace localkelo {

nlohmann::json DeviceReplies::device(const RegisteredDevice& device, bool isCurrentDevice) {
  const auto& description = device.description;
  return {{"device_token", device.deviceToken},
          {"device_name", description.deviceName},
          {"device_info", description.deviceInfo},
          {"os_version", description.osVersion},
          {"app_version", description.appVersion},
          {"app_id", description.appId},
          {"apns_mode", description.apnsMode},
          {"is_primary", device.isPrimary},
          {"is_current_device", isCurrentDevice},
          {"is_verified", true},
          {"created_time", device.createdTimeMilliseconds},
          {"mode", device.mode}};
}

}  // namespace localkelo
