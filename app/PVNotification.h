#pragma once

namespace keyvant {

// The sign-in notification's identifiers: the app registers the category with its two actions,
// and the extension answers the action the user picked.
struct PVNotification {
  static constexpr const char* kCategory = "SIGNIN_PUSH";
  static constexpr const char* kAllowAction = "Allow";
  static constexpr const char* kDenyAction = "Deny";
};

}  // namespace keyvant
