#pragma once

#include "platform/foundation/Error.h"

namespace platform::auth {

// Why a device-owner check could not run or did not pass, numbered as the platform numbers them.
enum class AuthenticationErrorCode : int {
  authenticationFailed = -1,
  userCancel = -2,
  systemCancel = -4,
  passcodeNotSet = -5,
  biometryNotAvailable = -6,
  biometryNotEnrolled = -7,
  biometryLockout = -8,
};

struct AuthenticationError {
  static constexpr const char* kDomain = "platform.auth.AuthenticationContext";

  static Error make(AuthenticationErrorCode code);
};

}  // namespace platform::auth
