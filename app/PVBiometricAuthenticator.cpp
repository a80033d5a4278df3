#include "app/PVBiometricAuthenticator.h"

#include "app/PVUtil.h"
#include "platform/auth/AuthenticationContext.h"
#include "platform/auth/AuthenticationError.h"
#include "platform/foundation/DispatchQueue.h"

namespace keyvant {

void PVBiometricAuthenticator::showBiometricConfirmation(
    const std::shared_ptr<platform::ui::ViewController>& controller, Completion completion) {
  platform::auth::AuthenticationContext context;
  std::optional<platform::Error> refusal;
  if (context.canEvaluatePolicy(platform::auth::Policy::deviceOwnerAuthenticationWithBiometrics, &refusal)) {
    context.evaluatePolicy(
        platform::auth::Policy::deviceOwnerAuthentication, "Authenticate",
        [completion = std::move(completion)](bool success, std::optional<platform::Error> error) {
          platform::DispatchQueue::main()->async([completion, success, error] {
            if (completion) completion(success ? std::nullopt : error);
          });
        });
    return;
  }
  if (refusal) {
    PVUtil::shared()->explainOwnerCheckRefusal(controller, *refusal, context.biometryType());
  } else {
    // A check that did not run never confirms the owner, whether or not the device says why.
    refusal = platform::auth::AuthenticationError::make(platform::auth::AuthenticationErrorCode::biometryNotAvailable);
  }
  if (completion) completion(refusal);
}

}  // namespace keyvant
