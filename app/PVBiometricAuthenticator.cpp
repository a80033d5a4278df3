#include "app/PVBiometricAuthenticator.h"

#include "app/UIDeviceExtension.h"
#include "app/UIViewControllerExtension.h"
#include "app/Utils/Localized.h"
#include "platform/auth/AuthenticationContext.h"
#include "platform/auth/AuthenticationError.h"
#include "platform/foundation/DispatchQueue.h"

namespace keyvant {
namespace {

using platform::auth::AuthenticationErrorCode;

// Tells the owner why the device cannot check them.
void explain(const std::shared_ptr<platform::ui::ViewController>& controller, const platform::Error& error) {
  if (!controller || error.domain != platform::auth::AuthenticationError::kDomain) return;
  switch (static_cast<AuthenticationErrorCode>(error.code)) {
    case AuthenticationErrorCode::biometryLockout:
      UIViewControllerExtension::showPopUpAlert(controller, std::nullopt,
                                                Localized::string("PV_biometric_lockout"), nullptr,
                                                std::nullopt, std::nullopt, nullptr, nullptr);
      break;
    case AuthenticationErrorCode::passcodeNotSet:
      UIViewControllerExtension::showToast(controller, "A passcode has not been set", false);
      break;
    case AuthenticationErrorCode::biometryNotAvailable:
      UIViewControllerExtension::showToast(
          controller, UIDeviceExtension::bioType() + " " + Localized::string("PV_biometric_notfound"), false);
      // The owner may have refused the app the use of biometry: its switch is in the settings.
      UIViewControllerExtension::openAppSettings(controller);
      break;
    case AuthenticationErrorCode::biometryNotEnrolled:
      UIViewControllerExtension::showToast(
          controller, UIDeviceExtension::bioType() + " " + Localized::string("PV_biometric_notfound"), false);
      break;
    default:
      break;
  }
}

}  // namespace

void PVBiometricAuthenticator::showBiometricConfirmation(
    const std::shared_ptr<platform::ui::ViewController>& controller, Completion completion) {
  platform::auth::AuthenticationContext context;
  std::optional<platform::Error> refusal;
  if (!context.canEvaluatePolicy(platform::auth::Policy::deviceOwnerAuthenticationWithBiometrics, &refusal)) {
    if (refusal) explain(controller, *refusal);
    if (completion) completion(refusal);
    return;
  }
  context.evaluatePolicy(
      platform::auth::Policy::deviceOwnerAuthentication, "Authenticate",
      [completion = std::move(completion)](bool success, std::optional<platform::Error> error) {
        platform::DispatchQueue::main()->async([completion, success, error] {
          if (completion) completion(success ? std::nullopt : error);
        });
      });
}

}  // namespace keyvant
