#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/notifications/Notification.h"

namespace deviceshell {

// The notification the system makes of a push payload.
class PushNotification {
 public:
  // Title and body from "aps" "alert" (a text alert is the body), badge and category from "aps",
  // the whole payload as user info, delivered now. Members of another type count as absent.
  static platform::notifications::Notification make(const nlohmann::json& payload, std::string identifier);
};

}  // namespace deviceshell
