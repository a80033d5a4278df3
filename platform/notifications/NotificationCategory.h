#pragma once

#include <string>
#include <vector>

#include "platform/notifications/NotificationAction.h"

namespace platform::notifications {

// The actions offered with every notification whose content names this category.
struct NotificationCategory {
  std::string identifier;
  std::vector<NotificationAction> actions;

  bool operator==(const NotificationCategory&) const = default;
};

}  // namespace platform::notifications
