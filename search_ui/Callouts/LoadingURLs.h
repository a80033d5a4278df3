#pragma once

#include <mutex>
#include <set>
#include <string>

namespace searchkit {

// The image addresses the callout web views' loader is fetching. The loader may run off the main
// queue, so the set is guarded.
class LoadingURLs {
 public:
  static LoadingURLs& shared() {
    static LoadingURLs urls;
    return urls;
  }
  void insert(const std::string& url) {
    std::lock_guard lock(mutex_);
    urls_.insert(url);
  }
  // A new web callout starts with none.
  void removeAll() {
    std::lock_guard lock(mutex_);
    urls_.clear();
  }
  std::size_t count() const {
    std::lock_guard lock(mutex_);
    return urls_.size();
  }

 private:
  LoadingURLs() = default;
  mutable std::mutex mutex_;
  std::set<std::string> urls_;
};

}  // namespace searchkit
