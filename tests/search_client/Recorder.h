#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

#include "platform/foundation/DispatchQueue.h"

namespace searchclienttest {

// What a callback received, call by call and on which thread; callbacks may run on any thread
// while the test reads from the main thread.
template <typename Value>
class Recorder {
 public:
  struct Call {
    Value value;
    bool onMainThread;
  };

  void record(Value value) {
    std::lock_guard lock(mutex_);
    calls_.push_back({std::move(value), platform::DispatchQueue::isMainThread()});
  }

  std::size_t count() const {
    std::lock_guard lock(mutex_);
    return calls_.size();
  }

  std::vector<Call> calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }

  Call first() const {
    std::lock_guard lock(mutex_);
    return calls_.front();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Call> calls_;
};

}  // namespace searchclienttest
