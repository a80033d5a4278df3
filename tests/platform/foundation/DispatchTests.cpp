/*
 * Checks the main queue, serial and global queues, delayed tasks, timers, and the stopping of
 * background workers. Main queue work runs only when the test turns the run loop, so a test that
 * waits for another thread pumps the loop instead of blocking. Delays and timers follow a clock
 * that the fixture advances, which lets the tests hit a deadline to the millisecond. Waits for
 * real threads use real-time limits.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <future>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/BackgroundThreads.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "tests/support/PlatformFixture.h"
#include "tests/support/ProcessThreads.h"

using namespace std::chrono_literals;
using platform::DispatchQueue;
using platform::RunLoop;
using platform::Timer;

namespace {

class Dispatch : public testsupport::PlatformFixture {};

TEST_F(Dispatch, MainAsyncNeverRunsInlineAndKeepsOrder) {
  std::vector<int> order;
  DispatchQueue::main()->async([&] {
    order.push_back(1);
    // Queued during a turn: waits for the next one, even when posted from the main queue itself.
    DispatchQueue::main()->async([&] { order.push_back(3); });
  });
  DispatchQueue::main()->async([&] { order.push_back(2); });
  // The test runs on the main thread itself, so a task run inline by async would already show
  // here.
  EXPECT_TRUE(order.empty());
  RunLoop::main().runOnce();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  RunLoop::main().runOnce();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(Dispatch, SyncOntoMainFromMainRunsInline) {
  bool ran = false;
  // Queuing and waiting here would never end, since the waiting thread is the one that has to turn
  // the main loop.
  DispatchQueue::main()->sync([&] { ran = true; });
  EXPECT_TRUE(ran);
}

TEST_F(Dispatch, SyncOntoMainFromAnotherThreadWaitsForTheMainLoop) {
  std::atomic<bool> ranOnMain{false};
  std::atomic<bool> returned{false};
  std::thread worker([&] {
    DispatchQueue::main()->sync([&] { ranOnMain = DispatchQueue::isMainThread(); });
    returned = true;
  });
  // Pumping must come before the join: the worker is blocked until the main loop runs its block,
  // and a join first would deadlock.
  pumpUntil([&] { return returned.load(); });
  worker.join();
  EXPECT_TRUE(ranOnMain);
}

TEST_F(Dispatch, SerialQueueRunsInOrderOffTheMainThread) {
  auto queue = DispatchQueue::makeSerial("test.serial");
  std::mutex mutex;
  std::vector<int> order;
  std::atomic<bool> anyOnMain{false};
  for (int i = 0; i < 50; ++i) {
    queue->async([&, i] {
      anyOnMain = anyOnMain || DispatchQueue::isMainThread() || !queue->isCurrent();
      std::lock_guard lock(mutex);
      order.push_back(i);
    });
  }
  // An empty task acts as a barrier. The queue is serial, so the 50 tasks before it have finished,
  // and the list can be read without the lock.
  queue->sync([] {});
  std::vector<int> expected(50);
  for (int i = 0; i < 50; ++i) expected[i] = i;
  EXPECT_EQ(order, expected);
  EXPECT_FALSE(anyOnMain);
}

TEST_F(Dispatch, SyncOntoTheCurrentSerialQueueDoesNotDeadlock) {
  auto queue = DispatchQueue::makeSerial("test.reentrant");
  bool innerRan = false;
  // The inner call must run inline: if queued, it would wait for the outer task, which is itself
  // waiting for it.
  queue->sync([&] { queue->sync([&] { innerRan = true; }); });
  EXPECT_TRUE(innerRan);
}

TEST_F(Dispatch, GlobalQueueRunsConcurrently) {
  // Tasks that each wait for all the others can only finish if they run at the same time: the
  // queue has at least four workers, however few it has started so far.
  constexpr int kTogether = 4;
  std::atomic<int> arrived{0};
  std::atomic<int> finished{0};
  for (int i = 0; i < kTogether; ++i) {
    DispatchQueue::global()->async([&] {
      ++arrived;
      while (arrived.load() < kTogether) std::this_thread::yield();
      ++finished;
    });
  }
  pumpUntil([&] { return finished.load() == kTogether; });
}

// Linux keeps one entry in this folder for each thread of the process.
std::size_t threadsOfThisProcess() {
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
}

TEST_F(Dispatch, SerialQueueStartsItsThreadWithItsFirstTask) {
  constexpr std::size_t kQueues = 16;
  const auto before = threadsOfThisProcess();
  std::vector<std::shared_ptr<DispatchQueue>> queues;
  for (std::size_t i = 0; i < kQueues; ++i) queues.push_back(DispatchQueue::makeSerial("test.idle"));
  // Other tests' threads may come and go meanwhile, but never one for each queue.
  EXPECT_LT(threadsOfThisProcess(), before + kQueues);

  bool ranOnQueue = false;
  queues.front()->sync([&] { ranOnQueue = queues.front()->isCurrent() && !DispatchQueue::isMainThread(); });
  EXPECT_TRUE(ranOnQueue);
}

TEST_F(Dispatch, AQueueThatLetsGoOfItselfInItsOwnTaskEndsCleanly) {
  std::atomic<bool> done{false};
  auto queue = DispatchQueue::makeSerial("test.self-release");
  // The task owns a reference and the test drops its own below, so the reset inside the task may
  // release the last one on the queue's own thread. The lambda is mutable because it changes its
  // captured pointer.
  queue->async([held = queue, &done]() mutable {
    held.reset();
    done = true;
  });
  queue.reset();
  pumpUntil([&] { return done.load(); });
}

TEST_F(Dispatch, AsyncAfterWaitsForTheClock) {
  std::vector<std::string> fired;
  DispatchQueue::main()->asyncAfter(2s, [&] { fired.push_back("two"); });
  DispatchQueue::main()->asyncAfter(1s, [&] { fired.push_back("one"); });
  // Turns the loop without advancing the clock, so neither delayed task is due.
  drainMain();
  EXPECT_TRUE(fired.empty());
  // One millisecond short of the first deadline. The next step lands exactly on it, and the task
  // is due at that point, not after it.
  advance(999ms);
  EXPECT_TRUE(fired.empty());
  advance(1ms);
  EXPECT_EQ(fired, (std::vector<std::string>{"one"}));
  advance(5s);
  EXPECT_EQ(fired, (std::vector<std::string>{"one", "two"}));
}

TEST_F(Dispatch, AsyncAfterOnABackgroundQueueRunsThere) {
  auto queue = DispatchQueue::makeSerial("test.later");
  std::atomic<bool> ranOnQueue{false};
  std::atomic<bool> ran{false};
  queue->asyncAfter(10s, [&] {
    ranOnQueue = queue->isCurrent();
    ran = true;
  });
  advance(10s);
  // Waits behind the delayed task, which the passed deadline has put on this queue.
  queue->sync([] {});
  EXPECT_TRUE(ran);
  EXPECT_TRUE(ranOnQueue);
}

// What a test process does before it ends: the queues' workers stop, and work queued afterwards
// starts them again.
TEST_F(Dispatch, StoppedWorkersLeaveTheMainThreadAloneAndStartAgainWithTheNextTask) {
  auto serial = DispatchQueue::makeSerial("test.stopped");
  std::atomic<int> ran{0};
  serial->async([&] { ++ran; });
  DispatchQueue::global()->async([&] { ++ran; });
  pumpUntil([&] { return ran.load() == 2; });

  // An empty list means that all workers stopped before the deadline.
  EXPECT_EQ(platform::BackgroundThreads::stopAll(std::chrono::steady_clock::now() + 30s),
            std::vector<std::string>());
  EXPECT_EQ(testsupport::threadsBesideMain(), std::vector<std::string>());

  std::atomic<bool> ranOnSerial{false};
  serial->async([&] { ranOnSerial = serial->isCurrent(); });
  DispatchQueue::global()->async([&] { ++ran; });
  // The counter stood at 2 before the stop, so 3 means that the global queue took new work as
  // well.
  EXPECT_TRUE(pumpUntil([&] { return ranOnSerial.load() && ran.load() == 3; }));
}

// The check that no thread outlives the tests sees a thread a test left running, and not the
// sanitizer runtime's own (ThreadSanitizer starts one with the first thread).
TEST(ProcessThreads, ListAThreadATestLeftRunningAndNotTheSanitizersOwn) {
  // Clears away workers that earlier tests started, so the single thread expected below can only
  // be the one made here.
  ASSERT_EQ(platform::BackgroundThreads::stopAll(std::chrono::steady_clock::now() + 30s),
            std::vector<std::string>());
  std::promise<pid_t> started;
  std::promise<void> release;
  // The thread blocks on the promise, which keeps it alive while the list is taken.
  std::thread left([&started, done = release.get_future()] {
    started.set_value(::gettid());
    done.wait();
  });
  const auto id = started.get_future().get();

  const auto listed = testsupport::threadsBesideMain();
  ASSERT_EQ(listed.size(), 1U);
  // An entry begins with the kernel's thread id, which the thread reported itself through gettid.
  EXPECT_TRUE(listed[0].starts_with(std::to_string(id) + " (")) << listed[0];

  release.set_value();
  left.join();
  EXPECT_EQ(testsupport::threadsBesideMain(), std::vector<std::string>());
}

// A worker busy with a task is not waited for past the deadline; it stops once the task ends.
TEST_F(Dispatch, AWorkerStillBusyAtTheDeadlineIsNamedAndLeftRunning) {
  auto serial = DispatchQueue::makeSerial("test.busy");
  std::promise<void> release;
  std::atomic<bool> started{false};
  // A shared_future can be copied, and so can the closure holding it; a plain future would make
  // the closure move-only.
  serial->async([&, waiting = release.get_future().share()] {
    started = true;
    waiting.wait();
  });
  // The worker has to be inside the task before the stop is asked for, or it could be stopped
  // while idle.
  pumpUntil([&] { return started.load(); });

  // The task cannot end before the release below, so the 50 ms run out. The answer names the
  // dispatch queues as a group, not this queue's label.
  EXPECT_EQ(platform::BackgroundThreads::stopAll(std::chrono::steady_clock::now() + 50ms),
            std::vector<std::string>{"dispatch queues"});

  release.set_value();
  EXPECT_EQ(platform::BackgroundThreads::stopAll(std::chrono::steady_clock::now() + 30s),
            std::vector<std::string>());
  std::atomic<bool> ranAgain{false};
  serial->async([&] { ranAgain = true; });
  EXPECT_TRUE(pumpUntil([&] { return ranAgain.load(); }));
}

class Timers : public testsupport::PlatformFixture {};

TEST_F(Timers, FireInDeadlineOrder) {
  std::vector<std::string> fired;
  // Scheduled out of order, so the order of firing can come only from the deadlines.
  auto late = Timer::scheduledTimer(3s, false, [&](Timer&) { fired.push_back("late"); });
  auto early = Timer::scheduledTimer(1s, false, [&](Timer&) { fired.push_back("early"); });
  auto middle = Timer::scheduledTimer(2s, false, [&](Timer&) { fired.push_back("middle"); });
  advance(10s);
  EXPECT_EQ(fired, (std::vector<std::string>{"early", "middle", "late"}));
  // A timer that does not repeat becomes invalid once it has fired.
  EXPECT_FALSE(early->isValid());
}

TEST_F(Timers, RepeatingTimerKeepsItsRhythmAndFiresOnceForMissedDeadlines) {
  int fires = 0;
  auto timer = Timer::scheduledTimer(1s, true, [&](Timer&) { ++fires; });
  advance(1s);
  advance(1s);
  EXPECT_EQ(fires, 2);
  // The clock goes from 2 s to 7.5 s, past the deadlines at 3, 4, 5, 6 and 7 s. They count as one
  // fire, and the next is due at 8 s: 499 ms more reaches 7.999 s, and the last millisecond fires
  // it.
  advance(5500ms);  // missed several: one fire, then back on the whole seconds
  EXPECT_EQ(fires, 3);
  advance(499ms);
  EXPECT_EQ(fires, 3);
  advance(1ms);
  EXPECT_EQ(fires, 4);
  timer->invalidate();
  advance(10s);
  EXPECT_EQ(fires, 4);
}

TEST_F(Timers, InvalidatingFromItsOwnBlockStopsIt) {
  int fires = 0;
  // The returned handle is dropped, so the timer must keep running without it; the block stops it
  // through its argument.
  Timer::scheduledTimer(1s, true, [&](Timer& timer) {
    if (++fires == 2) timer.invalidate();
  });
  for (int i = 0; i < 5; ++i) advance(1s);
  EXPECT_EQ(fires, 2);
}

TEST_F(Timers, RunUntilGivesUpAfterTheRealTimeLimit) {
  // The condition can never hold and the test's clock is not advanced, so only the limit in real
  // time ends the wait.
  EXPECT_FALSE(RunLoop::main().runUntil([] { return false; }, 20ms));
}

}  // namespace
