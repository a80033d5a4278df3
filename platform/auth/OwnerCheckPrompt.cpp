#include "platform/auth/OwnerCheckPrompt.h"

#include <utility>

namespace platform::auth {

OwnerCheckPrompt& OwnerCheckPrompt::shared() {
  static OwnerCheckPrompt prompt;
  return prompt;
}

void OwnerCheckPrompt::show(std::string localizedReason, EvaluationReply::Reply reply) {
  std::lock_guard lock(mutex_);
  waiting_.push_back({std::move(localizedReason), std::move(reply)});
}

bool OwnerCheckPrompt::isShowing() const {
  std::lock_guard lock(mutex_);
  return !waiting_.empty();
}

std::optional<std::string> OwnerCheckPrompt::shownReason() const {
  std::lock_guard lock(mutex_);
  if (waiting_.empty()) return std::nullopt;
  return waiting_.front().localizedReason;
}

bool OwnerCheckPrompt::answer(device::OwnerCheckAnswer answer) {
  EvaluationReply::Reply reply;
  {
    std::lock_guard lock(mutex_);
    if (waiting_.empty()) return false;
    reply = std::move(waiting_.front().reply);
    waiting_.pop_front();
  }
  EvaluationReply::deliver(std::move(reply), answer);
  return true;
}

void OwnerCheckPrompt::reset() {
  std::deque<Waiting> dropped;
  {
    std::lock_guard lock(mutex_);
    dropped.swap(waiting_);
  }
}

}  // namespace platform::auth
