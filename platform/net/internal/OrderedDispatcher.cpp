/*
 * Queues work under a lock and lets a single drain run it in order.
 */
#include "platform/net/internal/OrderedDispatcher.h"

#include <utility>

#include "platform/foundation/DispatchQueue.h"

namespace platform::net {

OrderedDispatcher::OrderedDispatcher(std::shared_ptr<DispatchQueue> queue) : queue_(std::move(queue)) {}

void OrderedDispatcher::post(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
    if (draining_) return;
    draining_ = true;
  }
  queue_->async([self = shared_from_this()] { self->drain(); });
}

void OrderedDispatcher::drain() {
  while (true) {
    std::function<void()> work;
    {
      std::lock_guard lock(mutex_);
      if (pending_.empty()) {
        // Cleared under the same lock as the empty check, so a concurrent post is either seen here
        // or starts a new drain.
        draining_ = false;
        return;
      }
      work = std::move(pending_.front());
      pending_.pop_front();
    }
    // Runs unlocked, so work may itself call post.
    work();
  }
}

}  // namespace platform::net
