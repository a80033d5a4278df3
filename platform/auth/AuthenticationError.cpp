/*
 * Turns an authentication error code into the general Error type, with this domain, the code's
 * number and a fixed English description.
 */
#include "platform/auth/AuthenticationError.h"

namespace platform::auth {
namespace {

const char* describe(AuthenticationErrorCode code) {
  switch (code) {
    case AuthenticationErrorCode::authenticationFailed:
      return "Authentication failed.";
    case AuthenticationErrorCode::userCancel:
      return "Canceled by user.";
    case AuthenticationErrorCode::systemCancel:
      return "Canceled by system.";
    case AuthenticationErrorCode::passcodeNotSet:
      return "Passcode not set.";
    case AuthenticationErrorCode::biometryNotAvailable:
      return "Biometry is not available on this device.";
    case AuthenticationErrorCode::biometryNotEnrolled:
      return "No identities are enrolled.";
    case AuthenticationErrorCode::biometryLockout:
      return "Biometry is locked out.";
  }
  // Reached only by a value outside the enumerators, such as a cast integer; the number passed on
  // is still the original one, only the text falls back.
  return "Authentication failed.";
}

}  // namespace

Error AuthenticationError::make(AuthenticationErrorCode code) {
  return Error::withDescription(kDomain, static_cast<int>(code), describe(code));
}

}  // namespace platform::auth
