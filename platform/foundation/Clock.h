#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

namespace platform {

// Every reading of time in the system goes through the current clock, so tests can move time.
class Clock {
 public:
  virtual ~Clock() = default;

  // Wall time since 1970-01-01 UTC.
  virtual std::int64_t nowMilliseconds() const = 0;
  double nowSeconds() const { return static_cast<double>(nowMilliseconds()) / 1000.0; }
  // Time that never goes back; timers and deadlines are measured on it.
  virtual std::chrono::nanoseconds monotonic() const = 0;

  static std::shared_ptr<Clock> current();
  // Installs a clock for the whole process; an empty pointer restores the system clock.
  static void setCurrent(std::shared_ptr<Clock> clock);
};

class SystemClock final : public Clock {
 public:
  std::int64_t nowMilliseconds() const override;
  std::chrono::nanoseconds monotonic() const override;
};

// A clock that only moves when told; advancing moves wall and monotonic time together.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(std::int64_t startMilliseconds = 1'700'000'000'000);

  std::int64_t nowMilliseconds() const override;
  std::chrono::nanoseconds monotonic() const override;

  // Sets the wall time only: like the user changing the date, monotonic time stays.
  void setMilliseconds(std::int64_t milliseconds);
  void advance(std::chrono::milliseconds by);
  // Moves monotonic time only: time that passes while the wall time is being set, which it does
  // not count.
  void advanceMonotonic(std::chrono::milliseconds by);

 private:
  std::atomic<std::int64_t> wallMilliseconds_;
  std::atomic<std::int64_t> monotonicNanoseconds_{0};
};

}  // namespace platform
