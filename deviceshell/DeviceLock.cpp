/*
 * Takes an exclusive flock on a file in the directory; the object owns the open descriptor, and
 * closing it lets the lock go while the file stays.
 */
#include "deviceshell/DeviceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace deviceshell {

std::unique_ptr<DeviceLock> DeviceLock::take(const std::filesystem::path& directory, std::string& error) {
  const auto file = directory / kFileName;
  const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (descriptor < 0) {
    error = "cannot use " + directory.string() + " as the device directory: " + std::strerror(errno);
    return nullptr;
  }
  // With LOCK_NB a directory already held fails at once with EWOULDBLOCK instead of waiting.
  if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, since close may overwrite errno.
    const int problem = errno;
    ::close(descriptor);
    error = problem == EWOULDBLOCK ? directory.string() + " is the device directory of another shell still running"
                                   : "cannot lock " + file.string() + ": " + std::strerror(problem);
    return nullptr;
  }
  return std::unique_ptr<DeviceLock>(new DeviceLock(descriptor));
}

DeviceLock::~DeviceLock() { ::close(descriptor_); }

}  // namespace deviceshell
