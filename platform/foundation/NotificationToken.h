#pragma once

#include <functional>

namespace platform {

// Keeps one observation alive: destroying the token, or invalidating it, ends the observation.
class NotificationToken {
 public:
  NotificationToken() = default;
  explicit NotificationToken(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  ~NotificationToken();
  NotificationToken(NotificationToken&& other) noexcept;
  NotificationToken& operator=(NotificationToken&& other) noexcept;
  NotificationToken(const NotificationToken&) = delete;
  NotificationToken& operator=(const NotificationToken&) = delete;

  // Safe to call more than once, and from inside the observer's own block.
  void invalidate();

 private:
  std::function<void()> cancel_;
};

}  // namespace platform
