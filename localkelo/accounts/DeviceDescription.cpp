/*
 * Reads a JSON device object in two passes: first the type of each known member is checked, then
 * the members present are copied over the description. An absent member leaves its field as it
 * was, so an update may send just what changed.
 */
#include "localkelo/accounts/DeviceDescription.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/foundation/Base32.h"

namespace localkelo {
namespace {

constexpr const char* kTextMembers[] = {"device_name", "device_info", "os_version",  "app_version",
                                        "app_id",      "apns_mode",   "device_type", "old_device_token"};

std::optional<std::string> textOf(const nlohmann::json& device, const char* key) {
  const auto found = device.find(key);
  if (found == device.end()) return std::nullopt;
  return found->get<std::string>();
}

}  // namespace

bool DeviceDescriptionReader::apply(const nlohmann::json& device, DeviceDescription& description) {
  const bool allText = device.is_object() &&
                       std::all_of(std::begin(kTextMembers), std::end(kTextMembers), [&](const char* key) {
                         // textOf throws on a value that is not text, so each key it is asked for
                         // below must also be in kTextMembers. A member present as null is refused
                         // too.
                         return !device.contains(key) || device[key].is_string();
                       });
  if (!allText) return false;
  if (const auto encodedName = textOf(device, "device_name")) {
    // The name is the one member that is decoded: "NBUQ====" becomes "hi". It is handled before
    // the others, so a name that is not Base32 is refused while no field has been written yet.
    const auto name = platform::Base32::decode(*encodedName);
    if (!name) return false;
    description.deviceName = platform::stringFromData(*name);
  }
  const auto copy = [&](const char* key, std::string& field) {
    if (auto text = textOf(device, key)) field = std::move(*text);
  };
  copy("device_info", description.deviceInfo);
  copy("os_version", description.osVersion);
  copy("app_version", description.appVersion);
  copy("app_id", description.appId);
  copy("apns_mode", description.apnsMode);
  copy("device_type", description.deviceType);
  if (auto old = textOf(device, "old_device_token")) description.oldDeviceToken = std::move(*old);
  return true;
}

}  // namespace localkelo
