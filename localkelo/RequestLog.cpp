/*
 * Keeps requests in a vector under one mutex; entries() returns a copy, which later appends and
 * clears leave untouched.
 */
#include "localkelo/RequestLog.h"

#include <utility>

namespace localkelo {

void RequestLog::append(RecordedRequest request) {
  std::lock_guard lock(mutex_);
  entries_.push_back(std::move(request));
}

std::vector<RecordedRequest> RequestLog::entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

void RequestLog::clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace localkelo
