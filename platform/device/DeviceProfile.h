#pragma once

#include <functional>
#include <string>

#include "platform/device/DeviceSettings.h"

namespace platform::device {

// The one profile of the phone for the whole process, set by tests and the device shell and read
// by the device services from any thread.
class DeviceProfile {
 public:
  // Posted by `update`, on its thread and without an object, when the fact changed (the battery's
  // only while it is monitored).
  static constexpr const char* kBatteryLevelDidChangeNotification = "DeviceBatteryLevelDidChangeNotification";
  static constexpr const char* kOrientationDidChangeNotification = "DeviceOrientationDidChangeNotification";
  static constexpr const char* kRadioAccessTechnologyDidChangeNotification =
      "RadioAccessTechnologyDidChangeNotification";
  // The telephony's word that the subscriber's cellular provider changed.
  static constexpr const char* kCellularProviderDidUpdateNotification = "CellularProviderDidUpdateNotification";

  static DeviceSettings current();
  static void update(const std::function<void(DeviceSettings&)>& change);

  static bool isBatteryMonitoringEnabled();
  static void setBatteryMonitoringEnabled(bool enabled);
  // -1 and unknown while the battery is not monitored.
  static double batteryLevel();
  static BatteryState batteryState();
  // One identifier (UUID text) per installation of the app: kept in its container, so a
  // reinstall gives a new one.
  static std::string identifierForVendor();
  // Back to a phone with Face ID enrolled, a passcode, owner checks allowed and nothing asked yet,
  // its battery not monitored.
  static void reset();

  // Asks the user for `permission` when it is not determined yet and keeps the answer; returns the
  // status that holds afterwards.
  static PermissionStatus requestPermission(PermissionSetting DeviceSettings::*permission);
};

}  // namespace platform::device
