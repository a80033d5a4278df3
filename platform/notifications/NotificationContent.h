#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace platform::notifications {

// What a notification shows and carries. A badge number, when set, becomes the app's badge on
// delivery.
struct NotificationContent {
  std::string title;
  std::string body;
  std::optional<int> badge;
  std::string categoryIdentifier;
  // The push payload's members, or what the app put there.
  nlohmann::json userInfo = nlohmann::json::object();

  bool operator==(const NotificationContent&) const = default;
};

}  // namespace platform::notifications
