#pragma once

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string_view>

namespace keyvanttest {

// A regular file that cannot be opened for now, as one that another holder keeps: a write lease on
// it makes every open that would wait for it fail at once, until the lease goes. It stands for a
// file that is there but cannot be read now (no descriptor left, a failing disk) where a link to a
// failing file would be refused as a link. The lease's holder is told of a wanted open by SIGIO,
// which is ignored while it is held.
class HeldFile {
 public:
  HeldFile(const std::filesystem::path& file, std::string_view contents) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGIO, &ignore, &previous_);
    descriptor_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    held_ = descriptor_ >= 0 &&
            ::write(descriptor_, contents.data(), contents.size()) == static_cast<ssize_t>(contents.size()) &&
            ::fcntl(descriptor_, F_SETLEASE, F_WRLCK) == 0;
  }
  ~HeldFile() {
    release();
    ::sigaction(SIGIO, &previous_, nullptr);
  }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

  bool held() const { return held_; }
  // From now on the file opens and reads as any other.
  void release() {
    if (descriptor_ < 0) return;
    ::fcntl(descriptor_, F_SETLEASE, F_UNLCK);
    ::close(descriptor_);
    descriptor_ = -1;
  }

 private:
  int descriptor_ = -1;
  bool held_ = false;
  struct sigaction previous_ {};
};

}  // namespace keyvanttest
