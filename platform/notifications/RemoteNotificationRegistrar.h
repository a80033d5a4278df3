#pragma once

#include <optional>

#include "platform/foundation/Data.h"

namespace platform::ui {
class Application;
}

namespace platform::notifications {

// Registration with the push service: the device token is 32 random bytes made once per device
// directory, so it stays the same across launches and for the app and its extension, until the
// push service gives the device a new one.
class RemoteNotificationRegistrar {
 public:
  static constexpr const char* kErrorDomain = "platform.notifications.RemoteNotificationRegistrar";
  static constexpr int kNoDeviceToken = 1;

  // Makes registering `application` hand its delegate the token (or the failure) on the next turn
  // of the main queue.
  static void install(ui::Application& application);
  // Absent when no token can be made or kept.
  static std::optional<Data> deviceToken();
  // The push service gives the device a new token from now on; false when it cannot be kept.
  static bool replaceDeviceToken(const Data& token);
};

}  // namespace platform::notifications
