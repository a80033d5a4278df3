/*
 * Keeps recent answers in a deque behind a mutex, dropping the oldest, and hands out copies.
 */
#include "localkelo/AnswerLog.h"

#include <utility>

namespace localkelo {

void AnswerLog::append(RecordedAnswer answer) {
  std::lock_guard lock(mutex_);
  entries_.push_back(std::move(answer));
  // One removal is enough, as a call adds one entry.
  if (entries_.size() > kept_) entries_.pop_front();
}

std::vector<RecordedAnswer> AnswerLog::entries() const {
  std::lock_guard lock(mutex_);
  return {entries_.begin(), entries_.end()};
}

}  // namespace localkelo
