#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>

namespace platform {

class DispatchQueue;

// One piece of work for an operation queue; a subclass says what it does.
class Operation {
 public:
  virtual ~Operation() = default;
  virtual void main() = 0;
};

// Runs operations off the main thread: one at a time when at most one may run, else side by side
// on the global queue's threads.
class OperationQueue : public std::enable_shared_from_this<OperationQueue> {
 public:
  static constexpr int kDefaultMaxConcurrentOperationCount = -1;

  static std::shared_ptr<OperationQueue> make(int maxConcurrentOperationCount = kDefaultMaxConcurrentOperationCount);

  int maxConcurrentOperationCount() const { return maxConcurrentOperationCount_; }
  void addOperation(std::shared_ptr<Operation> operation);
  // A delayed add, kept by the main run loop on the platform clock; the queue and the operation
  // live until it happens.
  void addOperationAfterDelay(std::shared_ptr<Operation> operation, std::chrono::milliseconds delay);
  // Added and not yet finished.
  std::size_t operationCount() const;
  void waitUntilAllOperationsAreFinished();

 private:
  OperationQueue(int maxConcurrentOperationCount, std::shared_ptr<DispatchQueue> queue)
      : maxConcurrentOperationCount_(maxConcurrentOperationCount), queue_(std::move(queue)) {}

  const int maxConcurrentOperationCount_;
  const std::shared_ptr<DispatchQueue> queue_;
  mutable std::mutex mutex_;
  std::condition_variable finished_;
  std::size_t operationCount_ = 0;
};

}  // namespace platform
