#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace localkelo {

// The room a server has for what it keeps for its next run: a bound it reads its saved state with,
// and never writes past. The one that keeps the state (KeptServerState) measures it; a change that
// would take it past the bound is refused in words. A server whose state nobody keeps has room for
// anything. Safe to use from several threads.
class StateRoom {
 public:
  // A previous version kept every expired token, and a phone used for months passed 8 MiB.
  static constexpr std::size_t kStateBytes = 16 * 1024 * 1024;
  // What a saved state is read within, for a state written within `bound`: more, for one an
  // earlier version grew before it wrote within a bound (it kept every token it gave, 3.9 KB each:
  // 7,000 took 27.8 MB), which the server reads and keeps smaller.
  static constexpr std::size_t readBound(std::size_t bound) { return bound * 4; }

  // How many bytes the saved state would take now; empty: nobody keeps it any longer.
  using Measure = std::function<std::size_t()>;
  // Measures what is kept with `measure`, against `bound` (kStateBytes but in tests).
  void measureWith(Measure measure, std::size_t bound = kStateBytes);
  // Whether what the server holds now, and `more` bytes besides, would be kept within the bound.
  bool fits(std::size_t more = 0) const;
  // Why a change was refused for want of room, as the server's refusal says it.
  std::string refusal(const std::string& server) const;
  // A bound as a person reads it: "16 MiB", or bytes where it is no whole number of MiB.
  static std::string inWords(std::size_t bound);

 private:
  struct Measuring {
    Measure measure;
    std::size_t bound;
  };

  mutable std::mutex mutex_;
  std::shared_ptr<const Measuring> measuring_;
};

}  // namespace localkelo
