/*
 * Supplies wall and monotonic time through one replaceable, process-wide clock. The system clock
 * reads the two from separate sources; the manual one keeps them in two atomic counters that move
 * only on request.
 */
#include "platform/foundation/Clock.h"

#include <utility>

#include "platform/foundation/Guarded.h"

namespace platform {
namespace {

Guarded<std::shared_ptr<Clock>>& currentClock() {
  static Guarded<std::shared_ptr<Clock>> clock(std::make_shared<SystemClock>());
  return clock;
}

}  // namespace

// The caller shares ownership, so a clock replaced meanwhile stays alive while it is in use.
std::shared_ptr<Clock> Clock::current() { return currentClock().get(); }

void Clock::setCurrent(std::shared_ptr<Clock> clock) {
  // An empty pointer is never stored, so callers of current() need no null check.
  currentClock().set(clock ? std::move(clock) : std::make_shared<SystemClock>());
}

std::int64_t SystemClock::nowMilliseconds() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::chrono::nanoseconds SystemClock::monotonic() const {
  return std::chrono::steady_clock::now().time_since_epoch();
}

ManualClock::ManualClock(std::int64_t startMilliseconds) : wallMilliseconds_(startMilliseconds) {}

std::int64_t ManualClock::nowMilliseconds() const { return wallMilliseconds_.load(); }

std::chrono::nanoseconds ManualClock::monotonic() const {
  return std::chrono::nanoseconds(monotonicNanoseconds_.load());
}

void ManualClock::setMilliseconds(std::int64_t milliseconds) { wallMilliseconds_ = milliseconds; }

void ManualClock::advance(std::chrono::milliseconds by) {
  wallMilliseconds_ += by.count();
  // Monotonic time moves through the same helper that tests can call alone.
  advanceMonotonic(by);
}

void ManualClock::advanceMonotonic(std::chrono::milliseconds by) {
  // The counter is in nanoseconds: 5 ms adds 5,000,000.
  monotonicNanoseconds_ += std::chrono::duration_cast<std::chrono::nanoseconds>(by).count();
}

}  // namespace platform
