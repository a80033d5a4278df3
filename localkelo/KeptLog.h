#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

namespace localkelo {

// The latest entries a server recorded, in the order they came, shared by its worker threads and
// the test: no more than it was made to keep, so that a server running for days stays bounded.
template <typename Entry>
class KeptLog {
 public:
  explicit KeptLog(std::size_t kept) : kept_(kept) {}

  void append(Entry entry) {
    std::lock_guard lock(mutex_);
    entries_.push_back(std::move(entry));
    if (entries_.size() > kept_) entries_.pop_front();
  }

  std::vector<Entry> entries() const {
    std::lock_guard lock(mutex_);
    return {entries_.begin(), entries_.end()};
  }

  void clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
  }

 private:
  const std::size_t kept_;
  mutable std::mutex mutex_;
  std::deque<Entry> entries_;
};

}  // namespace localkelo
