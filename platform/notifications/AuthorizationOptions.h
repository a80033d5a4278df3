#pragma once

namespace platform::notifications {

// What the app asks to be allowed to do when a notification arrives.
struct AuthorizationOptions {
  bool badge = false;
  bool sound = false;
  bool alert = false;

  bool operator==(const AuthorizationOptions&) const = default;
};

}  // namespace platform::notifications
