#pragma once

#include <cstdint>

#include "platform/notifications/NotificationRequest.h"

namespace platform::notifications {

// A delivered request and when it arrived.
struct Notification {
  NotificationRequest request;
  std::int64_t dateMilliseconds = 0;

  bool operator==(const Notification&) const = default;
};

}  // namespace platform::notifications
