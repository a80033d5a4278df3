/*
 * Plays a queue of scripted steps against incoming requests: apply takes one step per call and
 * either swaps the reply for an error or blocks its thread. The counters work as tickets under one
 * mutex: those from holdsReleased_ up to holdsArrived_ are still waiting, and moving
 * holdsReleased_ forward lets them go.
 */
#include "localkelo/search/SearchScript.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "localkelo/LocalKelo.h"
#include "localkelo/ReplyJSON.h"

namespace localkelo {

void SearchScript::failNext(int status) {
  std::lock_guard lock(mutex_);
  steps_.emplace_back(status);
}

void SearchScript::holdNext() {
  std::lock_guard lock(mutex_);
  // After stop, a new hold is dropped, while failNext still queues its step.
  if (!stopped_) steps_.emplace_back(Hold{});
}

bool SearchScript::releaseHeld() {
  {
    std::lock_guard lock(mutex_);
    if (holdsReleased_ == holdsArrived_) return false;
    ++holdsReleased_;
  }
  released_.notify_all();
  return true;
}

std::size_t SearchScript::heldCount() const {
  std::lock_guard lock(mutex_);
  return holdsArrived_ - holdsReleased_;
}

void SearchScript::stop() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    steps_.clear();
    holdsReleased_ = holdsArrived_;
  }
  released_.notify_all();
}

void SearchScript::cutHeld() {
  {
    std::lock_guard lock(mutex_);
    // Marks and counter change under one lock, so a woken thread finds its mark already set.
    for (auto ticket = holdsReleased_; ticket < holdsArrived_; ++ticket) cut_.insert(ticket);
    holdsReleased_ = holdsArrived_;
  }
  released_.notify_all();
}

Response SearchScript::apply(Response reply) {
  std::unique_lock lock(mutex_);
  if (steps_.empty()) return reply;
  const auto step = steps_.front();
  steps_.pop_front();
  if (const auto* status = std::get_if<int>(&step)) {
    return ReplyJSON::response(*status, {{"error", "scripted failure"}, {"status", *status}});
  }
  // Releases go in arrival order: the n-th held search waits for the n-th release.
  const auto ticket = holdsArrived_++;
  released_.wait(lock, [this, ticket] { return holdsReleased_ > ticket; });
  reply.cutShort = cut_.erase(ticket) != 0;
  return reply;
}

}  // namespace localkelo
