/*
 * Cancels by counting instead of removing: each piece of work is wrapped with the counter's value
 * at queueing, and cancelling raises the counter, so a stale piece still reaches its turn but does
 * nothing.
 */
#include "search_ui/Views/SearchResultsTableCells/SerialOperationQueue.h"

#include "platform/foundation/OperationQueue.h"

namespace searchkit {
namespace {

class GenerationBoundOperation final : public platform::Operation {
 public:
  GenerationBoundOperation(std::function<void()> work, std::shared_ptr<std::atomic<std::uint64_t>> generation)
      : work_(std::move(work)), generation_(std::move(generation)), queuedIn_(generation_->load()) {}

  void main() override {
    if (generation_->load() == queuedIn_) work_();
  }

 private:
  std::function<void()> work_;
  std::shared_ptr<std::atomic<std::uint64_t>> generation_;
  // Work queued at 0 is skipped once a cancel makes the counter 1; work added after that carries 1
  // and runs.
  std::uint64_t queuedIn_;
};

}  // namespace

SerialOperationQueue::SerialOperationQueue()
    : queue_(platform::OperationQueue::make(1)),
      generation_(std::make_shared<std::atomic<std::uint64_t>>(0)) {}

// Pieces still queued co-own the counter, so they can check it after this object is gone.
SerialOperationQueue::~SerialOperationQueue() { cancelAllOperations(); }

void SerialOperationQueue::addOperation(std::function<void()> operation) {
  queue_->addOperation(std::make_shared<GenerationBoundOperation>(std::move(operation), generation_));
}

void SerialOperationQueue::cancelAllOperations() { ++*generation_; }

void SerialOperationQueue::waitUntilAllOperationsAreFinished() {
  queue_->waitUntilAllOperationsAreFinished();
}

}  // namespace searchkit
