#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <vector>

namespace keyvanttest {

// While it lives, this process can open no more files, as when a flood of connections has taken
// every descriptor: the soft limit is lowered and what is left under it is taken. Both are given
// back when it goes. Process-wide: only for a child test process (see ChildTestProcess.h).
class ExhaustedDescriptors {
 public:
  ExhaustedDescriptors() {
    ::getrlimit(RLIMIT_NOFILE, &saved_);
    rlimit lowered = saved_;
    if (lowered.rlim_cur == RLIM_INFINITY || lowered.rlim_cur > kSoftLimit) lowered.rlim_cur = kSoftLimit;
    ::setrlimit(RLIMIT_NOFILE, &lowered);
    for (int descriptor = ::open("/dev/null", O_RDONLY | O_CLOEXEC); descriptor >= 0;
         descriptor = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) {
      taken_.push_back(descriptor);
    }
  }
  ~ExhaustedDescriptors() {
    for (const int descriptor : taken_) ::close(descriptor);
    ::setrlimit(RLIMIT_NOFILE, &saved_);
  }
  ExhaustedDescriptors(const ExhaustedDescriptors&) = delete;
  ExhaustedDescriptors& operator=(const ExhaustedDescriptors&) = delete;

 private:
  static constexpr rlim_t kSoftLimit = 1024;

  rlimit saved_{};
  std::vector<int> taken_;
};

}  // namespace keyvanttest
