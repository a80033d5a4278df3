#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace deviceshell {

// A kept phone's directory held by one shell at a time: a lock on a file in it, let go when the
// lock goes or the process ends, however it ends.
class DeviceLock {
 public:
  static constexpr const char* kFileName = "shell.lock";

  // Absent, with why in `error`, when another shell holds the directory or the lock's file cannot
  // be made there (the directory is not writable).
  static std::unique_ptr<DeviceLock> take(const std::filesystem::path& directory, std::string& error);
  ~DeviceLock();
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  explicit DeviceLock(int descriptor) : descriptor_(descriptor) {}

  int descriptor_;
};

}  // namespace deviceshell
