/*
 * Wraps a write-only descriptor that the object owns from a successful open until closeFile() or
 * destruction. The offset starts at 0, so a caller that appends has to call seekToEndOfFile()
 * first.
 */
#include "platform/foundation/FileHandle.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

std::unique_ptr<FileHandle> FileHandle::forWritingAtPath(const std::filesystem::path& path) {
  // Without O_CREAT a missing file makes the open fail.
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  return std::unique_ptr<FileHandle>(new FileHandle(descriptor));
}

FileHandle::~FileHandle() { closeFile(); }

std::uint64_t FileHandle::seekToEndOfFile() {
  const auto offset = ::lseek(descriptor_, 0, SEEK_END);
  return offset < 0 ? 0 : static_cast<std::uint64_t>(offset);
}

bool FileHandle::writeAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const auto written = ::write(descriptor, bytes.data(), bytes.size());
    // A signal arrived before any byte was taken, so the same write is tried again.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    // If 4 of 10 bytes were taken, the next round offers the remaining 6.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::uint64_t FileHandle::offsetInFile() const {
  const auto offset = ::lseek(descriptor_, 0, SEEK_CUR);
  return offset < 0 ? 0 : static_cast<std::uint64_t>(offset);
}

void FileHandle::synchronizeFile() {
  if (descriptor_ >= 0) ::fsync(descriptor_);
}

void FileHandle::closeFile() {
  if (descriptor_ >= 0) ::close(descriptor_);
  // Makes a second close, such as the destructor's, do nothing.
  descriptor_ = -1;
}

}  // namespace platform
