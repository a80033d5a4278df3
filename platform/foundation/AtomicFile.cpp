#include "platform/foundation/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/foundation/FileHandle.h"

namespace platform {
namespace {

// Up to the end, however large the file says it is (some say nothing of their size); absent when a
// read fails, so that part of a file is never taken for all of it.
std::optional<std::string> readToEnd(int descriptor, off_t sizeHint) {
  std::string contents;
  if (sizeHint > 0) contents.reserve(static_cast<std::size_t>(sizeHint));
  std::array<char, 16 * 1024> buffer{};
  for (;;) {
    const auto count = ::read(descriptor, buffer.data(), buffer.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return std::nullopt;
    if (count == 0) return contents;
    contents.append(buffer.data(), static_cast<std::size_t>(count));
  }
}

}  // namespace

std::optional<std::string> AtomicFile::read(const std::filesystem::path& path) {
  // Not blocking keeps a pipe put in the file's place from holding the caller; a file ignores it.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) return std::nullopt;
  std::optional<std::string> contents;
  struct stat status {};
  if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) contents = readToEnd(descriptor, status.st_size);
  ::close(descriptor);
  return contents;
}

bool AtomicFile::isMissing(const std::filesystem::path& path) {
  std::error_code error;
  // A path that cannot be looked at either may well hold a file.
  return !std::filesystem::exists(path, error) && !error;
}

bool AtomicFile::write(const std::filesystem::path& path, std::string_view contents) {
  if (path.filename().empty()) return false;
  std::string temporary = path.string() + ".XXXXXX";
  const int descriptor = ::mkstemp(temporary.data());
  if (descriptor < 0) return false;
  // mkstemp creates the file for the owner only; a replaced file keeps the usual permissions.
  const bool written =
      ::fchmod(descriptor, 0644) == 0 && FileHandle::writeAll(descriptor, contents) && ::fsync(descriptor) == 0;
  const bool closed = ::close(descriptor) == 0;
  if (written && closed && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
  std::remove(temporary.c_str());
  return false;
}

}  // namespace platform
