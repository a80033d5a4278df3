#pragma once

#include <mutex>
#include <utility>

namespace platform {

// A value that several threads share, reached only under its own lock.
template <typename T>
class Guarded {
 public:
  Guarded() = default;
  explicit Guarded(T value) : value_(std::move(value)) {}
  Guarded(const Guarded&) = delete;
  Guarded& operator=(const Guarded&) = delete;

  // Runs `access` with the value while holding the lock, and returns what it returns.
  template <typename Access>
  decltype(auto) with(Access&& access) {
    std::lock_guard lock(mutex_);
    return std::forward<Access>(access)(value_);
  }

  T get() const {
    std::lock_guard lock(mutex_);
    return value_;
  }

  void set(T value) {
    std::lock_guard lock(mutex_);
    value_ = std::move(value);
  }

 private:
  mutable std::mutex mutex_;
  T value_;
};

}  // namespace platform
