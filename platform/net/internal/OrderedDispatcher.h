#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace platform {
class DispatchQueue;
}

namespace platform::net {

// Runs work on a queue one piece at a time, in the order it was posted, even when the queue itself
// is concurrent: a task's response, data and end must not overtake each other.
class OrderedDispatcher : public std::enable_shared_from_this<OrderedDispatcher> {
 public:
  explicit OrderedDispatcher(std::shared_ptr<DispatchQueue> queue);

  // Never runs `work` inline.
  void post(std::function<void()> work);

 private:
  void drain();

  const std::shared_ptr<DispatchQueue> queue_;
  std::mutex mutex_;
  std::deque<std::function<void()>> pending_;
  bool draining_ = false;
};

}  // namespace platform::net
