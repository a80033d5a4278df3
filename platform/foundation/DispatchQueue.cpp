#include "platform/foundation/DispatchQueue.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/foundation/ActivityTracker.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

namespace platform {
namespace {

thread_local const DispatchQueue* currentQueue = nullptr;

class CurrentQueueScope {
 public:
  explicit CurrentQueueScope(const DispatchQueue* queue) : previous_(currentQueue) { currentQueue = queue; }
  ~CurrentQueueScope() { currentQueue = previous_; }
  CurrentQueueScope(const CurrentQueueScope&) = delete;
  CurrentQueueScope& operator=(const CurrentQueueScope&) = delete;

 private:
  const DispatchQueue* previous_;
};

// Runs `task` on `queue` and blocks until it has run.
void runAndWait(DispatchQueue& queue, const DispatchQueue::Task& task) {
  std::promise<void> done;
  queue.async([&] {
    task();
    done.set_value();
  });
  done.get_future().wait();
}

class MainQueue final : public DispatchQueue {
 public:
  MainQueue() : DispatchQueue("com.apple.main-thread") {}

  void async(Task task) override { RunLoop::main().perform(std::move(task)); }

  void sync(const Task& task) override {
    if (isMainThread()) {
      task();
    } else {
      runAndWait(*this, task);
    }
  }

  bool isCurrent() const override { return isMainThread(); }
};

// Threads that take tasks from one shared list. A serial queue has one worker; the global
// concurrent queue has a few. A worker starts when a task finds none idle, so that queues made but
// never used cost no thread. Destruction runs what is queued, then joins. The list lives as long
// as any worker, since the last owner may let go from inside one of the pool's own tasks.
class WorkerPool {
 public:
  WorkerPool(const DispatchQueue& owner, std::size_t threads)
      : shared_(std::make_shared<Shared>()), owner_(&owner), limit_(threads) {}

  ~WorkerPool() {
    {
      std::lock_guard lock(shared_->mutex);
      shared_->stopping = true;
    }
    shared_->wake.notify_all();
    // No worker starts once stopping is set, so the list holds still.
    for (auto& worker : workers_) {
      if (worker.get_id() == std::this_thread::get_id()) {
        worker.detach();
      } else {
        worker.join();
      }
    }
  }

  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void add(DispatchQueue::Task task) {
    {
      std::lock_guard lock(shared_->mutex);
      shared_->tasks.push_back({std::move(task), ActivityTracker::shared().begin()});
      if (shared_->idle < shared_->tasks.size() && workers_.size() < limit_) {
        workers_.emplace_back([shared = shared_, owner = owner_] { shared->work(owner); });
      }
    }
    shared_->wake.notify_one();
  }

 private:
  // The task counts as under way from queueing until it has run and let go of what it holds.
  struct Queued {
    DispatchQueue::Task task;
    ActivityTracker::Token activity;
  };

  struct Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Queued> tasks;
    std::size_t idle = 0;
    bool stopping = false;

    // `owner` only names the queue for isCurrent(); it is never dereferenced.
    void work(const DispatchQueue* owner) {
      CurrentQueueScope scope(owner);
      std::unique_lock lock(mutex);
      while (true) {
        ++idle;
        wake.wait(lock, [this] { return stopping || !tasks.empty(); });
        --idle;
        if (tasks.empty()) return;
        auto queued = std::move(tasks.front());
        tasks.pop_front();
        lock.unlock();
        queued.task();
        queued = {};
        lock.lock();
      }
    }
  };

  std::shared_ptr<Shared> shared_;
  const DispatchQueue* owner_;
  const std::size_t limit_;
  // Guarded by the shared mutex while workers may start.
  std::vector<std::thread> workers_;
};

class SerialQueue final : public DispatchQueue {
 public:
  explicit SerialQueue(std::string label) : DispatchQueue(std::move(label)), pool_(*this, 1) {}

  void async(Task task) override { pool_.add(std::move(task)); }

  void sync(const Task& task) override {
    if (isCurrent()) {
      task();
    } else {
      runAndWait(*this, task);
    }
  }

  bool isCurrent() const override { return currentQueue == this; }

 private:
  WorkerPool pool_;
};

class GlobalQueue final : public DispatchQueue {
 public:
  GlobalQueue()
      : DispatchQueue("com.apple.root.default-qos"),
        pool_(*this, std::max<std::size_t>(4, std::thread::hardware_concurrency())) {}

  void async(Task task) override { pool_.add(std::move(task)); }

  void sync(const Task& task) override { task(); }

  bool isCurrent() const override { return currentQueue == this; }

 private:
  WorkerPool pool_;
};

}  // namespace

std::shared_ptr<DispatchQueue> DispatchQueue::main() {
  static const auto queue = std::make_shared<MainQueue>();
  return queue;
}

std::shared_ptr<DispatchQueue> DispatchQueue::global(QualityOfService) {
  static const auto queue = std::make_shared<GlobalQueue>();
  return queue;
}

std::shared_ptr<DispatchQueue> DispatchQueue::makeSerial(std::string label) {
  return std::make_shared<SerialQueue>(std::move(label));
}

void DispatchQueue::asyncAfter(std::chrono::milliseconds delay, Task task) {
  // Deadlines are kept by the main run loop, the one place where time is pumped.
  const auto deadline = Clock::current()->monotonic() + delay;
  RunLoop::main().schedule(deadline, [queue = weak_from_this(), task = std::move(task)]() mutable {
    auto target = queue.lock();
    if (!target) return;
    if (target == main()) {
      task();
    } else {
      target->async(std::move(task));
    }
  });
}

bool DispatchQueue::isMainThread() {
  // The process's first thread is the main thread, as on the phone.
  return static_cast<pid_t>(::syscall(SYS_gettid)) == ::getpid();
}

}  // namespace platform
