#include "deviceshell/ShellDevice.h"

#include "platform/device/DeviceProfile.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceDirectory.h"

namespace deviceshell {

ShellDevice::ShellDevice(const std::optional<std::filesystem::path>& directory)
    : previousClock_(platform::Clock::current()),
      clock_(std::make_shared<platform::ManualClock>(previousClock_->nowMilliseconds())),
      previousSettings_(platform::device::DeviceProfile::current()) {
  if (directory) {
    platform::DeviceDirectory::use(*directory);
  } else {
    temporaryDirectory_ = std::make_unique<platform::TemporaryDeviceDirectory>();
  }
  platform::Clock::setCurrent(clock_);
  // The prompt stays up until the person at the shell answers it with `owner-check`.
  platform::device::DeviceProfile::update([](platform::device::DeviceSettings& settings) { settings.ownerCheckAnswer.reset(); });
}

ShellDevice::~ShellDevice() {
  platform::device::DeviceProfile::update([this](platform::device::DeviceSettings& settings) { settings = previousSettings_; });
  platform::Clock::setCurrent(previousClock_);
}

}  // namespace deviceshell
