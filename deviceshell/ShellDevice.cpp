/*
 * Swaps the process-wide phone state (device directory, clock, settings, sample photos) for the
 * shell's own and puts it back at the end. Opening settles the directory first; the constructor
 * then records what is current before it replaces anything, and the destructor restores from those
 * records. Because the state is shared by the whole process, two of these objects must be
 * destroyed in the reverse order of their making, or the older state would be overwritten by the
 * newer object's records.
 */
#include "deviceshell/ShellDevice.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <system_error>

#include "deviceshell/DeviceLock.h"
#include "deviceshell/ShellPhotos.h"
#include "deviceshell/ShellServers.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceDirectory.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/PrivateFolder.h"
#include "platform/ui/Application.h"

namespace deviceshell {
namespace {

namespace fs = std::filesystem;

// The folders the device directory keeps at its top, the embedded servers' among them.
constexpr const char* kPhoneFolders[] = {"App", "Keychain", "AppGroups", "Extensions", ShellServers::kStateFolder};

// The kept phone's directory, made when missing and held for this shell, with each of its folders
// there a folder the shell can write in: what the app would otherwise meet only halfway through.
std::unique_ptr<DeviceLock> holdKeptPhone(const fs::path& directory, std::string& error) {
  // Returns a plain null pointer, which converts to an empty lock at each `return refuse(...)`.
  const auto refuse = [&](const std::string& why) {
    error = "cannot use " + directory.string() + " as the device directory: " + why;
    return nullptr;
  };
  std::error_code problem;
  platform::PrivateFolder::create(directory, problem);
  if (problem) return refuse(problem.message());
  if (!fs::is_directory(directory, problem)) return refuse("it is not a folder");
  // A failed take leaves its own text in `error`, without the prefix refuse adds. Once taken, the
  // lock is dropped again by any refusal below, as the local pointer goes.
  auto lock = DeviceLock::take(directory, error);
  if (!lock) return nullptr;
  for (const char* name : kPhoneFolders) {
    const auto folder = directory / name;
    if (!fs::exists(folder, problem)) continue;  // made when first needed
    if (!fs::is_directory(folder, problem)) return refuse(folder.string() + " is not a folder");
    // Making a file in a folder needs both write and search permission, so write permission alone
    // is not enough.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return refuse(folder.string() + ": " + std::strerror(errno));
  }
  return lock;
}

}  // namespace

std::unique_ptr<ShellDevice> ShellDevice::open(const std::optional<std::filesystem::path>& directory,
                                               std::string& error) {
  std::unique_ptr<DeviceLock> lock;
  std::unique_ptr<platform::TemporaryDeviceDirectory> temporary;
  if (directory) {
    lock = holdKeptPhone(*directory, error);
    if (!lock) return nullptr;
    // Switched only once the lock is held, so a refused directory never becomes the current one.
    platform::DeviceDirectory::use(*directory);
  } else {
    try {
      temporary = std::make_unique<platform::TemporaryDeviceDirectory>();
    } catch (const std::exception& problem) {
      error = std::string("cannot make a device directory: ") + problem.what();
      return nullptr;
    }
  }
  // The constructor is private, out of std::make_unique's reach.
  return std::unique_ptr<ShellDevice>(new ShellDevice(std::move(lock), std::move(temporary)));
}

// Members are initialised in the order the header declares them: clock_ starts from
// previousClock_, which must therefore stay declared before it.
ShellDevice::ShellDevice(std::unique_ptr<DeviceLock> lock,
                         std::unique_ptr<platform::TemporaryDeviceDirectory> temporaryDirectory)
    : lock_(std::move(lock)),
      previousClock_(platform::Clock::current()),
      clock_(std::make_shared<platform::ManualClock>(previousClock_->nowMilliseconds())),
      previousSettings_(platform::device::DeviceProfile::current()),
      previousRoute_(
          platform::net::Reachability::reachabilityForInternetConnection()->currentReachabilityStatus()),
      previousTimeZone_(platform::Locale::currentTimeZone()) {
  if (temporaryDirectory) temporaryDirectories_.push_back(std::move(temporaryDirectory));
  platform::Clock::setCurrent(clock_);
  // The prompt stays up until the person at the shell answers it with `owner-check`.
  platform::device::DeviceProfile::update(
      [](platform::device::DeviceSettings& settings) { settings.ownerCheckAnswer.reset(); });
  platform::ui::Application::shared().installURLScheme(ShellServers::kInstalledSampleScheme);
  ShellPhotos::seed(static_cast<double>(clock_->nowMilliseconds()) / 1000);
}

// Leaves lock_ alone, so a kept phone's directory stays held. Unlike open, it lets an exception
// from making the directory reach the caller.
void ShellDevice::moveToFreshDirectory() {
  temporaryDirectories_.push_back(std::make_unique<platform::TemporaryDeviceDirectory>());
}

// Directories go newest first: with A and then B in use, removing B puts A back, and removing A
// puts back what came before. A vector's own clean-up promises no such order. lock_, a member, is
// released only after this body.
ShellDevice::~ShellDevice() {
  ShellPhotos::clear();
  while (!temporaryDirectories_.empty()) temporaryDirectories_.pop_back();
  // Replaces the settings whole, so changes made while the shell ran are undone too.
  platform::device::DeviceProfile::update(
      [this](platform::device::DeviceSettings& settings) { settings = previousSettings_; });
  platform::Clock::setCurrent(previousClock_);
  platform::net::Reachability::setRoute(previousRoute_);
  platform::Locale::setCurrentTimeZone(previousTimeZone_);
}

}  // namespace deviceshell
