#pragma once

#include <string>

#include "platform/notifications/NotificationContent.h"

namespace platform::notifications {

// A notification to deliver at once (there are no triggers); a later request with the same
// identifier replaces it.
struct NotificationRequest {
  std::string identifier;
  NotificationContent content;

  bool operator==(const NotificationRequest&) const = default;
};

}  // namespace platform::notifications
