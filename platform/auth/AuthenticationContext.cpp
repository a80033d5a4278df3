/*
 * Answers device-owner checks from the device profile's settings, read afresh on each call. Asking
 * whether a policy can run and running it share the same refusal rules. An evaluation that is not
 * refused takes the profile's prepared answer, or else joins the prompt's queue.
 */
#include "platform/auth/AuthenticationContext.h"

#include <utility>

#include "platform/auth/AuthenticationError.h"
#include "platform/auth/OwnerCheckPrompt.h"
#include "platform/device/DeviceProfile.h"

namespace platform::auth {
namespace {

// The order of the tests picks the error when several apply: with biometry present but neither a
// passcode nor an enrolment, the result is passcodeNotSet, not biometryNotEnrolled. The owner
// policy looks at the passcode alone, so a biometric lockout does not refuse it.
std::optional<AuthenticationErrorCode> refusal(Policy policy, const device::DeviceSettings& settings) {
  if (policy == Policy::deviceOwnerAuthentication) {
    if (!settings.passcodeSet) return AuthenticationErrorCode::passcodeNotSet;
    return std::nullopt;
  }
  if (settings.biometry == device::BiometryKind::none) return AuthenticationErrorCode::biometryNotAvailable;
  if (!settings.passcodeSet) return AuthenticationErrorCode::passcodeNotSet;
  if (!settings.biometricsEnrolled) return AuthenticationErrorCode::biometryNotEnrolled;
  if (settings.biometricsLockedOut) return AuthenticationErrorCode::biometryLockout;
  return std::nullopt;
}

BiometryType typeOf(device::BiometryKind kind) {
  switch (kind) {
    case device::BiometryKind::none:
      return BiometryType::none;
    case device::BiometryKind::touchID:
      return BiometryType::touchID;
    case device::BiometryKind::faceID:
      return BiometryType::faceID;
  }
  return BiometryType::none;
}

}  // namespace

bool AuthenticationContext::canEvaluatePolicy(Policy policy, std::optional<Error>* error) {
  const auto settings = device::DeviceProfile::current();
  // Recorded before any refusal, so a face ID device with nobody enrolled still reports faceID
  // after a false result.
  biometryType_ = typeOf(settings.biometry);
  if (settings.ownerCheckUnavailableWithoutReason) {
    // Clears what an earlier call may have left; callers must cope with false and no error.
    if (error) *error = std::nullopt;
    return false;
  }
  const auto refused = refusal(policy, settings);
  if (error) *error = refused ? std::optional<Error>(AuthenticationError::make(*refused)) : std::nullopt;
  return !refused;
}

void AuthenticationContext::evaluatePolicy(Policy policy, std::string localizedReason,
                                           EvaluationReply::Reply reply) {
  const auto settings = device::DeviceProfile::current();
  if (const auto refused = refusal(policy, settings)) {
    EvaluationReply::deliver(std::move(reply), AuthenticationError::make(*refused));
  } else if (settings.ownerCheckAnswer) {
    EvaluationReply::deliver(std::move(reply), *settings.ownerCheckAnswer);
  } else {
    OwnerCheckPrompt::shared().show(std::move(localizedReason), std::move(reply));
  }
}

}  // namespace platform::auth
