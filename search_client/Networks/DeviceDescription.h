#pragma once

#include <string>

namespace searchclient {

// How the device names itself to servers: its system version and model.
class DeviceDescription {
 public:
  static std::string systemVersion();
  static std::string model();
};

}  // namespace searchclient
