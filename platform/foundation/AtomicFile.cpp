#include "platform/foundation/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/foundation/FileHandle.h"

namespace platform {
namespace {

// Up to `limit` bytes or the end, whichever comes first, whatever the file says of its size (some
// say nothing of it, some grow while read); absent when a read fails, so that part of a file is
// never taken for all of it.
std::optional<std::string> readUpTo(int descriptor, std::size_t limit, off_t sizeHint) {
  std::string contents;
  if (sizeHint > 0) contents.reserve(std::min(static_cast<std::size_t>(sizeHint), limit));
  std::array<char, 16 * 1024> buffer{};
  while (contents.size() < limit) {
    const auto count = ::read(descriptor, buffer.data(), std::min(buffer.size(), limit - contents.size()));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return std::nullopt;
    if (count == 0) break;
    contents.append(buffer.data(), static_cast<std::size_t>(count));
  }
  return contents;
}

// The regular file at `path`, read by `reader` with its size; absent when it cannot be, and for no
// failure of memory a bound let through.
template <typename Reader>
std::optional<std::string> readOpened(const std::filesystem::path& path, AtomicFile::ReadFailure* failure,
                                      Reader reader, int extraFlags = 0) {
  if (failure) *failure = AtomicFile::ReadFailure::unreadable;
  // Not blocking keeps a pipe put in the file's place from holding the caller; a file ignores it.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | extraFlags);
  if (descriptor < 0) return std::nullopt;
  std::optional<std::string> contents;
  struct stat status {};
  try {
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode))
      contents = reader(descriptor, status.st_size);
  } catch (const std::exception&) {
    contents.reset();
  }
  ::close(descriptor);
  return contents;
}

std::optional<std::string> readWhole(const std::filesystem::path& path, std::size_t maximumBytes,
                                     AtomicFile::ReadFailure* failure, int extraFlags) {
  bool tooLarge = false;
  auto contents = readOpened(
      path, failure,
      [&](int descriptor, off_t size) -> std::optional<std::string> {
        tooLarge = size > 0 && static_cast<std::uintmax_t>(size) > maximumBytes;
        if (tooLarge) return std::nullopt;
        // One byte past the bound tells a file that grew past it while read.
        auto read = readUpTo(descriptor, maximumBytes + 1, size);
        tooLarge = read && read->size() > maximumBytes;
        if (tooLarge) return std::nullopt;
        return read;
      },
      extraFlags);
  if (tooLarge && failure) *failure = AtomicFile::ReadFailure::tooLarge;
  return contents;
}

}  // namespace

std::optional<std::string> AtomicFile::read(const std::filesystem::path& path, std::size_t maximumBytes,
                                            ReadFailure* failure) {
  return readWhole(path, maximumBytes, failure, 0);
}

std::optional<std::string> AtomicFile::readWithoutFollowing(const std::filesystem::path& path,
                                                            std::size_t maximumBytes, ReadFailure* failure) {
  return readWhole(path, maximumBytes, failure, O_NOFOLLOW);
}

std::optional<std::string> AtomicFile::readPrefix(const std::filesystem::path& path,
                                                  std::size_t maximumBytes) {
  return readOpened(path, nullptr,
                    [&](int descriptor, off_t size) { return readUpTo(descriptor, maximumBytes, size); });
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
  // mkstemp makes the file its owner's alone, whatever the caller's umask.
  const bool written = ::fchmod(descriptor, 0600) == 0 && FileHandle::writeAll(descriptor, contents) &&
                       ::fsync(descriptor) == 0;
  const bool closed = ::close(descriptor) == 0;
  if (written && closed && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
  std::remove(temporary.c_str());
  return false;
}

}  // namespace platform
