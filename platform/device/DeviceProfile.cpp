#include "platform/device/DeviceProfile.h"

#include "platform/foundation/Guarded.h"

namespace platform::device {
namespace {

Guarded<DeviceSettings>& settings() {
  static Guarded<DeviceSettings> shared;
  return shared;
}

}  // namespace

DeviceSettings DeviceProfile::current() { return settings().get(); }

void DeviceProfile::update(const std::function<void(DeviceSettings&)>& change) { settings().with(change); }

void DeviceProfile::reset() { settings().set(DeviceSettings{}); }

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
