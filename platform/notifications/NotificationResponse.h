#pragma once

#include <string>

#include "platform/notifications/Notification.h"

namespace platform::notifications {

// The user's answer to a notification: the action button tapped.
struct NotificationResponse {
  Notification notification;
  std::string actionIdentifier;

  bool operator==(const NotificationResponse&) const = default;
};

}  // namespace platform::notifications
