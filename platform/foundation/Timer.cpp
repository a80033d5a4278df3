/*
 * Runs a block on the main run loop, once or at an interval. The loop receives a closure that owns
 * the timer; when it fires, the block runs and a repeating timer that is still valid schedules its
 * next deadline. The mutex covers the validity flag and the pending id, and is released before the
 * loop or the block is called.
 */
#include "platform/foundation/Timer.h"

#include <utility>

#include "platform/foundation/Clock.h"

namespace platform {

std::shared_ptr<Timer> Timer::scheduledTimer(std::chrono::milliseconds interval, bool repeats, Block block) {
  auto timer = std::make_shared<Timer>(PrivateTag{}, interval, repeats, std::move(block));
  timer->scheduleAt(Clock::current()->monotonic() + interval);
  return timer;
}

// At least 1 ms, because fireAt divides by the interval.
Timer::Timer(PrivateTag, std::chrono::milliseconds interval, bool repeats, Block block)
    : interval_(std::max(interval, std::chrono::milliseconds(1))), repeats_(repeats), block_(std::move(block)) {}

void Timer::invalidate() {
  RunLoop::TimerId scheduled;
  {
    std::lock_guard lock(mutex_);
    valid_ = false;
    scheduled = std::exchange(scheduled_, 0);
  }
  if (scheduled != 0) RunLoop::main().cancel(scheduled);
}

bool Timer::isValid() const {
  std::lock_guard lock(mutex_);
  return valid_;
}

void Timer::scheduleAt(std::chrono::nanoseconds deadline) {
  // The run loop holds the timer while it is scheduled, as the platform's run loop retains it.
  auto id = RunLoop::main().schedule(deadline, [self = shared_from_this(), deadline] { self->fireAt(deadline); });
  std::lock_guard lock(mutex_);
  scheduled_ = id;
}

void Timer::fireAt(std::chrono::nanoseconds deadline) {
  {
    std::lock_guard lock(mutex_);
    if (!valid_) return;
    scheduled_ = 0;
    if (!repeats_) valid_ = false;
  }
  block_(*this);
  // The block may have called invalidate() on its own timer.
  if (!repeats_ || !isValid()) return;
  const auto now = Clock::current()->monotonic();
  auto next = deadline + interval_;
  // Deadline 0 ms, interval 100 and now 350 give 3 missed and 400 next, passing over 100 to 300.
  if (next <= now) {
    const auto missed = (now - deadline) / interval_;
    next = deadline + interval_ * (missed + 1);
  }
  scheduleAt(next);
}

}  // namespace platform
