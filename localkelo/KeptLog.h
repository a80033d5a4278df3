#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace localkelo {

// What each log of a server keeps at most: uploads of many megabytes would otherwise each stay
// whole in it.
inline constexpr std::size_t kKeptLogBytes = 8 * 1024 * 1024;

// What a text costs where it is kept: its bytes and the string that holds them.
inline std::size_t keptBytesOf(const std::string& text) { return sizeof text + text.size(); }

// What headers cost where they are kept: their text and the entries that hold it, which for many
// short headers is most of it.
inline std::size_t keptBytesOf(const std::vector<std::pair<std::string, std::string>>& headers) {
  std::size_t bytes = headers.size() * sizeof(headers.front());
  for (const auto& [name, value] : headers) bytes += name.size() + value.size();
  return bytes;
}

// The latest entries a server recorded, in the order they came, shared by its worker threads and
// the test: no more than it was made to keep, in number and in bytes, so that a server running for
// days, or sent large bodies, stays bounded.
template <typename Entry>
class KeptLog {
 public:
  using Measure = std::function<std::size_t(const Entry&)>;

  // At most `kept` entries, together at most `keptBytes` as `measure` counts them; the latest is
  // kept whatever its size.
  KeptLog(std::size_t kept, std::size_t keptBytes, Measure measure)
      : kept_(kept), keptBytes_(keptBytes), measure_(std::move(measure)) {}
  // Bounded in bytes alone: `measure` counts what holds each entry too.
  KeptLog(std::size_t keptBytes, Measure measure)
      : KeptLog(std::numeric_limits<std::size_t>::max(), keptBytes, std::move(measure)) {}

  void append(Entry entry) {
    const auto bytes = measure_(entry);
    std::lock_guard lock(mutex_);
    entries_.push_back({std::move(entry), bytes});
    bytes_ += bytes;
    while (entries_.size() > kept_ || (bytes_ > keptBytes_ && entries_.size() > 1)) {
      bytes_ -= entries_.front().second;
      entries_.pop_front();
    }
  }

  std::vector<Entry> entries() const {
    std::lock_guard lock(mutex_);
    std::vector<Entry> copied;
    copied.reserve(entries_.size());
    for (const auto& [entry, bytes] : entries_) copied.push_back(entry);
    return copied;
  }

  // Whether an entry kept matches.
  template <typename Match>
  bool contains(Match match) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& kept) { return match(kept.first); });
  }

  void clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
    bytes_ = 0;
  }

 private:
  const std::size_t kept_;
  const std::size_t keptBytes_;
  const Measure measure_;
  mutable std::mutex mutex_;
  std::deque<std::pair<Entry, std::size_t>> entries_;
  std::size_t bytes_ = 0;
};

}  // namespace localkelo
