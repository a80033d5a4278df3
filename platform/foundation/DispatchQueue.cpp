#include "platform/foundation/DispatchQueue.h"

#include <pthread.h>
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
#include "platform/foundation/BackgroundThreads.h"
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

// A thread's name holds 15 characters: the end of a label tells most queues apart.
std::string threadNameFor(const std::string& label) {
  constexpr std::size_t kLongestThreadName = 15;
  return label.size() <= kLongestThreadName ? label : label.substr(label.size() - kLongestThreadName);
}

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
// as any worker, since the last owner may let go from inside one of the pool's own tasks. The
// workers of every pool can be stopped (see BackgroundThreads): what is queued meanwhile waits,
// and starts them again afterwards.
class WorkerPool {
 public:
  WorkerPool(const DispatchQueue& owner, std::size_t threads)
      : shared_(std::make_shared<Shared>(owner, threads)) {
    livePools().add(shared_);
  }

  ~WorkerPool() {
    std::vector<std::thread> workers;
    {
      std::lock_guard lock(shared_->mutex);
      shared_->stopping = true;
      shared_->closed = true;
      workers.swap(shared_->workers);
    }
    shared_->wake.notify_all();
    for (auto& worker : workers) {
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
      if (shared_->idle < shared_->tasks.size()) shared_->startWorkers(1);
    }
    shared_->wake.notify_one();
  }

 private:
  // The task counts as under way from queueing until it has run and let go of what it holds.
  struct Queued {
    DispatchQueue::Task task;
    ActivityTracker::Token activity;
  };

  struct Shared : std::enable_shared_from_this<Shared> {
    Shared(const DispatchQueue& owner, std::size_t threads)
        : owner(&owner), threadName(threadNameFor(owner.label())), limit(threads) {}

    std::mutex mutex;
    std::condition_variable wake;
    // Told when a worker ends.
    std::condition_variable ended;
    std::deque<Queued> tasks;
    std::vector<std::thread> workers;
    // Workers that have ended and wait to be joined.
    std::vector<std::thread::id> finished;
    // `owner` only names the queue for isCurrent(); it is never dereferenced.
    const DispatchQueue* const owner;
    const std::string threadName;
    const std::size_t limit;
    std::size_t idle = 0;
    // Workers that have not ended.
    std::size_t running = 0;
    // Workers end once the list is empty, and none starts.
    bool stopping = false;
    // The queue is gone: stopping for good.
    bool closed = false;

    // Starts up to `count` workers, within the limit; called with the mutex held.
    void startWorkers(std::size_t count) {
      for (; count > 0 && !stopping && workers.size() < limit; --count) {
        ++running;
        workers.emplace_back([self = shared_from_this()] { self->work(); });
      }
    }

    void work() {
      ::pthread_setname_np(::pthread_self(), threadName.c_str());
      CurrentQueueScope scope(owner);
      std::unique_lock lock(mutex);
      while (true) {
        ++idle;
        wake.wait(lock, [this] { return stopping || !tasks.empty(); });
        --idle;
        if (tasks.empty()) break;
        auto queued = std::move(tasks.front());
        tasks.pop_front();
        lock.unlock();
        queued.task();
        queued = {};
        lock.lock();
      }
      --running;
      finished.push_back(std::this_thread::get_id());
      ended.notify_all();
    }

    // Ends the workers once they are idle, waiting until `deadline`; false when some are still
    // running a task then. Those that ended are joined either way, and what was queued meanwhile
    // starts workers again.
    bool stopWorkers(std::chrono::steady_clock::time_point deadline) {
      std::unique_lock lock(mutex);
      if (closed) return true;
      stopping = true;
      wake.notify_all();
      const bool stopped = ended.wait_until(lock, deadline, [this] { return running == 0 || closed; });
      if (closed) return true;
      std::vector<std::thread> ending;
      for (auto worker = workers.begin(); worker != workers.end();) {
        if (std::ranges::find(finished, worker->get_id()) == finished.end()) {
          ++worker;
          continue;
        }
        ending.push_back(std::move(*worker));
        worker = workers.erase(worker);
      }
      finished.clear();
      lock.unlock();
      for (auto& worker : ending) worker.join();
      lock.lock();
      if (!closed) {
        stopping = false;
        startWorkers(tasks.size());
      }
      return stopped;
    }
  };

  // Every pool of the process, for stopping their workers.
  class LivePools {
   public:
    LivePools() {
      BackgroundThreads::addOwner("dispatch queues", [this](auto deadline) { return stopWorkers(deadline); });
    }

    void add(const std::shared_ptr<Shared>& pool) {
      std::lock_guard lock(mutex_);
      std::erase_if(pools_, [](const auto& each) { return each.expired(); });
      pools_.push_back(pool);
    }

   private:
    bool stopWorkers(std::chrono::steady_clock::time_point deadline) {
      std::vector<std::weak_ptr<Shared>> pools;
      {
        std::lock_guard lock(mutex_);
        pools = pools_;
      }
      bool stopped = true;
      for (const auto& each : pools) {
        if (const auto pool = each.lock()) stopped = pool->stopWorkers(deadline) && stopped;
      }
      return stopped;
    }

    std::mutex mutex_;
    std::vector<std::weak_ptr<Shared>> pools_;
  };

  // Never destroyed: the global queue's pool outlives every other static.
  static LivePools& livePools() {
    static auto* const pools = new LivePools();
    return *pools;
  }

  std::shared_ptr<Shared> shared_;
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

// Never destroyed: a worker still finishing a reply while the process exits hands its result here.
std::shared_ptr<DispatchQueue> DispatchQueue::main() {
  static const auto* const queue = new std::shared_ptr<DispatchQueue>(std::make_shared<MainQueue>());
  return *queue;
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
