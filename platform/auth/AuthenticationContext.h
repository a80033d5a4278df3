#pragma once

#include <optional>
#include <string>

#include "platform/auth/EvaluationReply.h"
#include "platform/foundation/Error.h"

namespace platform::auth {

enum class Policy : int {
  deviceOwnerAuthenticationWithBiometrics = 1,
  // Biometrics, with the device passcode as the fallback.
  deviceOwnerAuthentication = 2,
};

enum class BiometryType : int { none = 0, touchID = 1, faceID = 2 };

// One device-owner check, answered by the device profile. Use one context per check.
class AuthenticationContext {
 public:
  // False with the reason in `error` when the policy cannot be evaluated on this device.
  bool canEvaluatePolicy(Policy policy, std::optional<Error>* error = nullptr);
  // None until canEvaluatePolicy has been asked.
  BiometryType biometryType() const { return biometryType_; }
  // The reply comes on a background queue: at once when the policy cannot be evaluated or the
  // profile holds the owner's answer, else when the waiting prompt is answered.
  void evaluatePolicy(Policy policy, std::string localizedReason, EvaluationReply::Reply reply);

 private:
  BiometryType biometryType_ = BiometryType::none;
};

}  // namespace platform::auth
