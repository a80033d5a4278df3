#pragma once

#include <string>

namespace platform::notifications {

struct NotificationActionOptions {
  bool authenticationRequired = false;
  bool destructive = false;
  // Opens the app when tapped.
  bool foreground = false;

  bool operator==(const NotificationActionOptions&) const = default;
};

// A button under a notification of the action's category.
struct NotificationAction {
  std::string identifier;
  std::string title;
  NotificationActionOptions options;

  bool operator==(const NotificationAction&) const = default;
};

}  // namespace platform::notifications
