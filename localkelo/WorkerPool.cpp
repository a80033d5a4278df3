/*
 * Keeps jobs in one queue under one mutex; each thread loops in work() until the pool is stopping
 * and the queue is empty.
 */
#include "localkelo/WorkerPool.h"

#include <utility>

namespace localkelo {

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& thread : threads_) thread.join();
}

void WorkerPool::enqueue(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    // With two workers idle, a second queued job starts no thread and a third does.
    if (idle_ < jobs_.size() && threads_.size() < limit_ && !stopping_) threads_.emplace_back([this] { work(); });
  }
  wake_.notify_one();
}

bool WorkerPool::isFull() {
  std::lock_guard lock(mutex_);
  return idle_ < jobs_.size() && threads_.size() >= limit_;
}

std::size_t WorkerPool::queued() {
  std::lock_guard lock(mutex_);
  return jobs_.size();
}

void WorkerPool::work() {
  std::unique_lock lock(mutex_);
  while (true) {
    ++idle_;
    wake_.wait(lock, [this] { return !jobs_.empty() || stopping_; });
    --idle_;
    // Woken with no job means stopping; while jobs remain, they are run first.
    if (jobs_.empty()) return;
    auto job = std::move(jobs_.front());
    jobs_.pop_front();
    // Unlocked while the job runs, so that others can queue and take jobs.
    lock.unlock();
    job();
    lock.lock();
  }
}

}  // namespace localkelo
