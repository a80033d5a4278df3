/*
 * Holds the simulated phone's state for the process: the settings behind a guard, the battery
 * monitoring switch as a separate atomic, and the vendor identifier in a file behind its own
 * mutex. Changes made through update are compared before and after, and the differences go out as
 * notifications. Battery readers consult the switch first and touch the settings only when it is
 * on.
 */
#include "platform/device/DeviceProfile.h"

#include <atomic>
#include <mutex>

#include "platform/crypto/UUID.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/DeviceDirectory.h"
#include "platform/foundation/Guarded.h"
#include "platform/foundation/NotificationCenter.h"

namespace platform::device {
namespace {

Guarded<DeviceSettings>& settings() {
  static Guarded<DeviceSettings> shared;
  return shared;
}

std::atomic<bool>& batteryMonitoring() {
  static std::atomic<bool> enabled{false};
  return enabled;
}

std::mutex& vendorIdentifierMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

DeviceSettings DeviceProfile::current() { return settings().get(); }

void DeviceProfile::update(const std::function<void(DeviceSettings&)>& change) {
  // Both copies are taken while the settings are held, so the comparisons below describe this
  // change alone, even if another thread updates the profile meanwhile.
  DeviceSettings before;
  DeviceSettings after;
  settings().with([&](DeviceSettings& all) {
    before = all;
    change(all);
    after = all;
  });
  // Observers run after the change is in place, outside the lock, so they may read the profile.
  auto& center = NotificationCenter::defaultCenter();
  // Writing the same value again posts nothing. A level going from 0.8 to 0.5 is posted only if
  // monitoring is on at this moment.
  if (batteryMonitoring() && before.batteryLevel != after.batteryLevel) center.post(kBatteryLevelDidChangeNotification);
  if (before.orientation != after.orientation) center.post(kOrientationDidChangeNotification);
  if (before.radioAccessTechnology != after.radioAccessTechnology)
    center.post(kRadioAccessTechnologyDidChangeNotification);
  if (before.carrierName != after.carrierName) center.post(kCellularProviderDidUpdateNotification);
}

void DeviceProfile::reset() {
  // This bypasses the comparison in update, so a reset posts none of its notifications.
  settings().set(DeviceSettings{});
  batteryMonitoring() = false;
}

bool DeviceProfile::isBatteryMonitoringEnabled() { return batteryMonitoring(); }

void DeviceProfile::setBatteryMonitoringEnabled(bool enabled) { batteryMonitoring() = enabled; }

double DeviceProfile::batteryLevel() { return batteryMonitoring() ? current().batteryLevel : -1; }

BatteryState DeviceProfile::batteryState() {
  return batteryMonitoring() ? current().batteryState : BatteryState::unknown;
}

std::string DeviceProfile::identifierForVendor() {
  // Held from the read to the write, so that threads asking for the first time together do not
  // each create an identifier.
  const std::lock_guard lock(vendorIdentifierMutex());
  const auto path = DeviceDirectory::appContainer() / "vendor-identifier";
  const auto stored = AtomicFile::read(path, AtomicFile::kIdentifierBytes);
  // UUID text is 36 characters long; readable contents of another length are replaced below.
  if (stored && stored->size() == 36) return *stored;
  const auto uuid = crypto::newUUIDString();
  // One that cannot be read now is still the device's: it is not replaced.
  if (stored || AtomicFile::isMissing(path)) AtomicFile::write(path, uuid);
  return uuid;
}

// The pointer to member selects the permission, so one routine serves them all. Check and change
// happen in one guarded step: with userAllows false, the first request stores denied, and later
// ones return that even if userAllows has changed since.
PermissionStatus DeviceProfile::requestPermission(PermissionSetting DeviceSettings::*permission) {
  return settings().with([permission](DeviceSettings& all) {
    auto& setting = all.*permission;
    if (setting.status == PermissionStatus::notDetermined) {
      setting.status = setting.userAllows ? PermissionStatus::authorized : PermissionStatus::denied;
    }
    return setting.status;
  });
}

}  // namespace platform::device
