#include "deviceshell/ShellDevice.h"

#include <exception>

#include "deviceshell/ShellPhotos.h"
#include "deviceshell/ShellServers.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceDirectory.h"
#include "platform/ui/Application.h"

namespace deviceshell {

std::unique_ptr<ShellDevice> ShellDevice::open(const std::optional<std::filesystem::path>& directory,
                                               std::string& error) {
  std::unique_ptr<platform::TemporaryDeviceDirectory> temporary;
  try {
    if (directory) {
      platform::DeviceDirectory::use(*directory);
    } else {
      temporary = std::make_unique<platform::TemporaryDeviceDirectory>();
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

ShellDevice::ShellDevice(std::unique_ptr<platform::TemporaryDeviceDirectory> temporaryDirectory)
    : previousClock_(platform::Clock::current()),
      clock_(std::make_shared<platform::ManualClock>(previousClock_->nowMilliseconds())),
      previousSettings_(platform::device::DeviceProfile::current()) {
  if (temporaryDirectory) temporaryDirectories_.push_back(std::move(temporaryDirectory));
  platform::Clock::setCurrent(clock_);
  // The prompt stays up until the person at the shell answers it with `owner-check`.
  platform::device::DeviceProfile::update(
      [](platform::device::DeviceSettings& settings) { settings.ownerCheckAnswer.reset(); });
  platform::ui::Application::shared().installURLScheme(ShellServers::kInstalledSampleScheme);
  ShellPhotos::seed(static_cast<double>(clock_->nowMilliseconds()) / 1000);
}

void ShellDevice::moveToFreshDirectory() {
  temporaryDirectories_.push_back(std::make_unique<platform::TemporaryDeviceDirectory>());
}

ShellDevice::~ShellDevice() {
  ShellPhotos::clear();
  while (!temporaryDirectories_.empty()) temporaryDirectories_.pop_back();
  platform::device::DeviceProfile::update(
      [this](platform::device::DeviceSettings& settings) { settings = previousSettings_; });
  platform::Clock::setCurrent(previousClock_);
}

}  // namespace deviceshell
