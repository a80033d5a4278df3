#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {
class OperationQueue;
}

namespace searchkit {

// Runs a row's background work one piece at a time, off the main thread. A cell cancels what it
// queued when it is reused or leaves the screen, so work for its former row never runs.
class SerialOperationQueue {
 public:
  SerialOperationQueue();
  ~SerialOperationQueue();
  SerialOperationQueue(const SerialOperationQueue&) = delete;
  SerialOperationQueue& operator=(const SerialOperationQueue&) = delete;

  void addOperation(std::function<void()> operation);
  // Work queued so far and not yet started is dropped; what is running finishes.
  void cancelAllOperations();
  // Blocks until nothing queued is left, for tests.
  void waitUntilAllOperationsAreFinished();

 private:
  std::shared_ptr<platform::OperationQueue> queue_;
  // Work carries the generation it was queued in and runs only while that is still current.
  std::shared_ptr<std::atomic<std::uint64_t>> generation_;
};

}  // namespace searchkit
