#include "deviceshell/ShellDevice.h"

#include "platform/device/DeviceProfile.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceDirectory.h"

#include <exception>

namespace deviceshell {
using namespace platform;

std::unique_ptr<ShellDevice> ShellDevice::open(const std::optional<std::filesystem::path>& directory,
                                               std::string& error) {
  std::unique_ptr<TemporaryDeviceDirectory> temporary;
  try {
    if (directory) {
      DeviceDirectory::use(*directory);
    } else {
      temporary = std::make_unique<TemporaryDeviceDirectory>();
    }
  } catch (const std::filesystem::filesystem_error& problem) {
    error = "cannot use " + directory.value_or(problem.path1()).string() +
            " as the device directory: " + problem.code().message();
    return nullptr;
  } catch (const std::exception& problem) {
    error = problem.what();
    return nullptr;
  }
  return std::unique_ptr<ShellDevice>(new ShellDevice(std::move(temporary)));
}

ShellDevice::ShellDevice(std::unique_ptr<TemporaryDeviceDirectory> temporaryDirectory)
    : temporaryDirectory_(std::move(temporaryDirectory)),
      previousClock_(Clock::current()),
      clock_(std::make_shared<ManualClock>(previousClock_->nowMilliseconds())),
      previousSettings_(device::DeviceProfile::current()) {
  Clock::setCurrent(clock_);
  // The prompt stays up until the person at the shell answers it with `owner-check`.
  device::DeviceProfile::update([](device::DeviceSettings& settings) { settings.ownerCheckAnswer.reset(); });
}

ShellDevice::~ShellDevice() {
  device::DeviceProfile::update([this](device::DeviceSettings& settings) { settings = previousSettings_; });
  Clock::setCurrent(previousClock_);
}

}  // namespace deviceshell
