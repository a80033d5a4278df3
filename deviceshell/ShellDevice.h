#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/DeviceSettings.h"
#include "platform/net/Reachability.h"

namespace platform {
class Clock;
class ManualClock;
class TemporaryDeviceDirectory;
}  // namespace platform

namespace deviceshell {

class DeviceLock;

// The phone the shell runs the app on: its device directory, a clock that moves only when told
// (started at the real time, so that a script runs the same way every time), its time zone, an
// owner who answers device-owner checks in person, and its route to the internet. What it changed
// is put back when it goes.
class ShellDevice {
 public:
  // Without a directory, a fresh temporary one that is removed at the end; a named one is made
  // when missing, stays, and is this shell's alone while it runs. Absent, with why in `error`,
  // when the directory cannot be used or another shell uses it.
  static std::unique_ptr<ShellDevice> open(const std::optional<std::filesystem::path>& directory,
                                           std::string& error);
  ~ShellDevice();
  ShellDevice(const ShellDevice&) = delete;
  ShellDevice& operator=(const ShellDevice&) = delete;

  platform::ManualClock& clock() const { return *clock_; }
  // Moves the phone onto a fresh, empty directory, as a reinstall finds it. The directories used
  // before stay until the end: the embedded servers may still write their state there.
  void moveToFreshDirectory();

 private:
  ShellDevice(std::unique_ptr<DeviceLock> lock, std::unique_ptr<platform::TemporaryDeviceDirectory> temporaryDirectory);

  // Absent on a temporary phone.
  std::unique_ptr<DeviceLock> lock_;
  // In the order used; each puts the one before it back when it goes.
  std::vector<std::unique_ptr<platform::TemporaryDeviceDirectory>> temporaryDirectories_;
  std::shared_ptr<platform::Clock> previousClock_;
  std::shared_ptr<platform::ManualClock> clock_;
  platform::device::DeviceSettings previousSettings_;
  platform::net::Reachability::Status previousRoute_;
  std::string previousTimeZone_;
};

}  // namespace deviceshell
