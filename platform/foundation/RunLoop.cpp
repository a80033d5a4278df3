/*
 * Keeps a queue of tasks and a set of timers behind one mutex and runs them in turns. Other
 * threads may add work, which wakes a waiting loop; a turn moves the ready work out under the lock
 * and runs it after unlocking, so a task can freely add or cancel work. Timer deadlines follow the
 * current Clock, while the limit of a wait follows real time.
 */
#include "platform/foundation/RunLoop.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/foundation/Clock.h"

namespace platform {
namespace {

// With a manual clock nothing in real time tells us a deadline has come, so waits are sliced.
constexpr auto kIdleSlice = std::chrono::milliseconds(5);

}  // namespace

struct RunLoop::State {
  struct ScheduledTask {
    TimerId id;
    Task task;
  };

  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Task> tasks;
  // Ordered by deadline, then by the order of scheduling.
  std::multimap<std::chrono::nanoseconds, ScheduledTask> timers;
  TimerId nextTimerId = 1;

  // The caller must hold the mutex. The map is sorted by deadline, so the scan stops at the first
  // timer still in the future.
  std::vector<Task> takeDueTimers(std::chrono::nanoseconds now) {
    std::vector<Task> due;
    while (!timers.empty() && timers.begin()->first <= now) {
      due.push_back(std::move(timers.begin()->second.task));
      timers.erase(timers.begin());
    }
    return due;
  }

  bool hasDueWork(std::chrono::nanoseconds now) const {
    return !tasks.empty() || (!timers.empty() && timers.begin()->first <= now);
  }
};

// Never destroyed, like the main queue that posts to it.
RunLoop& RunLoop::main() {
  static auto* const instance = new RunLoop();
  return *instance;
}

RunLoop::RunLoop() : state_(std::make_unique<State>()) {}

RunLoop::~RunLoop() = default;

void RunLoop::perform(Task task) {
  {
    std::lock_guard lock(state_->mutex);
    state_->tasks.push_back(std::move(task));
  }
  state_->wake.notify_all();
}

RunLoop::TimerId RunLoop::schedule(std::chrono::nanoseconds deadline, Task task) {
  TimerId id;
  {
    std::lock_guard lock(state_->mutex);
    id = state_->nextTimerId++;
    state_->timers.emplace(deadline, State::ScheduledTask{id, std::move(task)});
  }
  state_->wake.notify_all();
  return id;
}

// The map is keyed by deadline, so the id is found by a linear scan. An unknown id does nothing,
// and neither does one whose timer the current turn has already taken: that task still runs.
void RunLoop::cancel(TimerId timer) {
  Task cancelled;  // destroyed outside the lock: its captures may schedule or cancel again
  std::lock_guard lock(state_->mutex);
  for (auto it = state_->timers.begin(); it != state_->timers.end(); ++it) {
    if (it->second.id == timer) {
      cancelled = std::move(it->second.task);
      state_->timers.erase(it);
      return;
    }
  }
}

bool RunLoop::runOnce() {
  std::vector<Task> dueTimers;
  std::deque<Task> tasks;
  {
    const auto now = Clock::current()->monotonic();
    std::lock_guard lock(state_->mutex);
    dueTimers = state_->takeDueTimers(now);
    tasks.swap(state_->tasks);
  }
  // The lock is released by now; a task calling perform or schedule would otherwise block on the
  // mutex its own thread holds.
  for (auto& task : dueTimers) task();
  for (auto& task : tasks) task();
  return !dueTimers.empty() || !tasks.empty();
}

bool RunLoop::runUntil(const std::function<bool()>& condition, std::chrono::milliseconds realTimeLimit) {
  const auto limit = std::chrono::steady_clock::now() + realTimeLimit;
  while (true) {
    // A turn and a check of the condition come before the time limit is looked at, so even a zero
    // limit does one round.
    runOnce();
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= limit) return false;
    auto clock = Clock::current();
    std::unique_lock lock(state_->mutex);
    // Checked under the same lock that the wait releases, so work added since the turn is seen
    // here and its wake-up is not lost.
    if (state_->hasDueWork(clock->monotonic())) continue;
    auto wakeAt = std::min(limit, std::chrono::steady_clock::now() + kIdleSlice);
    state_->wake.wait_until(lock, wakeAt);
  }
}

bool RunLoop::hasDueWork() const {
  const auto now = Clock::current()->monotonic();
  std::lock_guard lock(state_->mutex);
  return state_->hasDueWork(now);
}

void RunLoop::drain() {
  // Stops after a turn that ran nothing, so work queued by other work is run as well.
  while (runOnce()) {
  }
}

void RunLoop::discardPending() {
  // Declared before the lock, so they are destroyed after it is released and the captures of
  // dropped tasks may call back into the loop.
  std::deque<Task> tasks;
  std::multimap<std::chrono::nanoseconds, State::ScheduledTask> timers;
  std::lock_guard lock(state_->mutex);
  tasks.swap(state_->tasks);
  timers.swap(state_->timers);
}

}  // namespace platform
