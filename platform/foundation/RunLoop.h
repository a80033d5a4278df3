#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

// The main run loop: drains the main queue and fires timers on the main thread, in turns.
// A turn fires the timers that are due on the current clock, then runs the tasks that were
// queued before the turn began; work queued during a turn waits for the next one.
class RunLoop {
 public:
  using Task = std::function<void()>;
  using TimerId = std::uint64_t;

  static RunLoop& main();

  RunLoop();
  ~RunLoop();
  RunLoop(const RunLoop&) = delete;
  RunLoop& operator=(const RunLoop&) = delete;

  void perform(Task task);
  // Runs `task` in the first turn at or after `deadline` on the current clock's monotonic time.
  TimerId schedule(std::chrono::nanoseconds deadline, Task task);
  void cancel(TimerId timer);

  // One turn; true when something ran.
  bool runOnce();
  // Turns until `condition` holds (true) or `realTimeLimit` of real time has passed (false).
  bool runUntil(const std::function<bool()>& condition, std::chrono::milliseconds realTimeLimit);
  // Turns until no task is queued and no timer is due.
  void drain();
  // Whether a task is queued or a timer is due on the current clock.
  bool hasDueWork() const;
  // Drops queued tasks and timers without running them, so one test cannot leak work into the next.
  void discardPending();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
