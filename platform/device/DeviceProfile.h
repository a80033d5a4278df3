#pragma once

#include <functional>

#include "platform/device/DeviceSettings.h"

namespace platform::device {

// The one profile of the phone for the whole process, set by tests and the device shell and read
// by the device services from any thread.
class DeviceProfile {
 public:
  static DeviceSettings current();
  static void update(const std::function<void(DeviceSettings&)>& change);
  // Back to a phone with Face ID enrolled, a passcode, owner checks allowed and nothing asked yet.
  static void reset();

  // Asks the user for `permission` when it is not determined yet and keeps the answer; returns the
  // status that holds afterwards.
  static PermissionStatus requestPermission(PermissionSetting DeviceSettings::*permission);
};

}  // namespace platform::device
