#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace keyvanttest {

// A file as a failing disk leaves it: it opens, and every read of it fails with EIO. A process's
// own memory stands in for it: its first page is never mapped, so a read from the start fails, in
// whichever process opens it.
class FailingReads {
 public:
  static constexpr const char* kFailingFile = "/proc/self/mem";

  // Puts such a file at `file`, in place of what was there.
  static bool putAt(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::filesystem::remove(file, error);
    std::filesystem::create_symlink(kFailingFile, file, error);
    return !error && readFailsWithEIO(file);
  }

  // Whether the file put at `file` is still there: nothing was written over it, moved or removed.
  static bool stillAt(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::read_symlink(file, error) == kFailingFile && !error;
  }

 private:
  static bool readFailsWithEIO(const std::filesystem::path& file) {
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return false;
    char byte = 0;
    const bool failed = ::read(descriptor, &byte, 1) < 0 && errno == EIO;
    ::close(descriptor);
    return failed;
  }
};

}  // namespace keyvanttest
