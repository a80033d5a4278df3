/*
 * Counts operations as they are added and again as they finish, while a DispatchQueue runs them.
 * The count and its condition variable share one mutex, which is not held while an operation's
 * main runs.
 */
#include "platform/foundation/OperationQueue.h"

#include "platform/foundation/DispatchQueue.h"

namespace platform {

std::shared_ptr<OperationQueue> OperationQueue::make(int maxConcurrentOperationCount) {
  auto queue = maxConcurrentOperationCount == 1 ? DispatchQueue::makeSerial("operation queue")
                                                : DispatchQueue::global();
  return std::shared_ptr<OperationQueue>(new OperationQueue(maxConcurrentOperationCount, std::move(queue)));
}

void OperationQueue::addOperation(std::shared_ptr<Operation> operation) {
  {
    // Counted before the hand-over, so a waiter cannot see zero while this operation is still
    // pending.
    std::lock_guard lock(mutex_);
    ++operationCount_;
  }
  queue_->async([self = shared_from_this(), operation = std::move(operation)] {
    operation->main();
    std::lock_guard lock(self->mutex_);
    if (--self->operationCount_ == 0) self->finished_.notify_all();
  });
}

void OperationQueue::addOperationAfterDelay(std::shared_ptr<Operation> operation, std::chrono::milliseconds delay) {
  // Until the delay ends the operation is not counted, so waiting for all operations does not wait
  // for it.
  DispatchQueue::main()->asyncAfter(delay, [self = shared_from_this(), operation = std::move(operation)]() mutable {
    self->addOperation(std::move(operation));
  });
}

std::size_t OperationQueue::operationCount() const {
  std::lock_guard lock(mutex_);
  return operationCount_;
}

void OperationQueue::waitUntilAllOperationsAreFinished() {
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [this] { return operationCount_ == 0; });
}

}  // namespace platform
