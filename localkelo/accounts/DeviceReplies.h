#pragma once

#include <nlohmann/json_fwd.hpp>

#include "localkelo/accounts/DeviceRegistry.h"

namespace localkelo {

// The device object of the accounts server's replies, as clients read one.
class DeviceReplies {
 public:
  // The name as text; `isCurrentDevice` marks the device that asked.
  static nlohmann::json device(const RegisteredDevice& device, bool isCurrentDevice);
};

}  // namespace localkelo
