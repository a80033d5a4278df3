#include "deviceshell/ShellDevice.h"

#include "platform/device/DeviceProfile.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceDirectory.h"

namespace deviceshell {
using namespace platform;

ShellDevice::ShellDevice(const std::optional<std::filesystem::path>& directory)
    : previousClock_(Clock::current()),
      clock_(std::make_shared<ManualClock>(previousClock_->nowMilliseconds())),
      previousSettings_(device::DeviceProfile::current()) {
  if (directory) {
    DeviceDirectory::use(*directory);
  } else {
    temporaryDirectory_ = std::make_unique<TemporaryDeviceDirectory>();
  }
  Clock::setCurrent(clock_);
  // The prompt stays up until the person at the shell answers it with `owner-check`.
  device::DeviceProfile::update([](device::DeviceSettings& settings) { settings.ownerCheckAnswer.reset(); });
}

ShellDevice::~ShellDevice() {
  device::DeviceProfile::update([this](device::DeviceSettings& settings) { settings = previousSettings_; });
  Clock::setCurrent(previousClock_);
}

}  // namespace deviceshell
