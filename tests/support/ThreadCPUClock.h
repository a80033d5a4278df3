#pragma once

#include <chrono>
#include <ctime>

namespace testsupport {

// The calling thread's own CPU time: a bound on how much work a call did holds on a loaded
// machine, where the wall clock also counts the time other processes held the core.
struct ThreadCPUClock {
  using duration = std::chrono::nanoseconds;
  using rep = duration::rep;
  using period = duration::period;
  using time_point = std::chrono::time_point<ThreadCPUClock>;
  static constexpr bool is_steady = true;

  static time_point now() noexcept {
    timespec spent{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &spent);
    return time_point(std::chrono::seconds(spent.tv_sec) + std::chrono::nanoseconds(spent.tv_nsec));
  }
};

}  // namespace testsupport
