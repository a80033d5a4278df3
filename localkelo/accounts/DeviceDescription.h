#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace localkelo {

// What a phone says about itself when it registers or updates its registration. The name is
// kept as text; phones send it as padded Base32 of its UTF-8 bytes.
struct DeviceDescription {
  std::string deviceName;
  std::string deviceInfo;
  std::string osVersion;
  std::string appVersion;
  std::string appId;
  std::string apnsMode;
  std::string deviceType;
  // The push token the phone registered with before, as it last sent it.
  std::optional<std::string> oldDeviceToken;

  bool operator==(const DeviceDescription&) const = default;
};

// Reads the members of a registration or update body's "device" object into a description.
class DeviceDescriptionReader {
 public:
  // False when a member is present with another type than text, or the name is not Base32 of
  // UTF-8 text; the description is then left unspecified.
  static bool apply(const nlohmann::json& device, DeviceDescription& description);
};

}  // namespace localkelo
