/*
 * Passes a one-way flag between threads: once opened, a gate stays open and later waits return at
 * once.
 */
#include "tests/platform/net/Gate.h"

namespace nettest {

void Gate::open() {
  {
    std::lock_guard lock(mutex_);
    open_ = true;
  }
  opened_.notify_all();
}

bool Gate::waitOpen(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  // The predicate covers an open() that came before the wait, as well as spurious wakeups.
  return opened_.wait_for(lock, limit, [this] { return open_; });
}

void Gate::arrive() {
  std::lock_guard lock(mutex_);
  arrived_ = true;
}

bool Gate::arrived() const {
  std::lock_guard lock(mutex_);
  return arrived_;
}

}  // namespace nettest
