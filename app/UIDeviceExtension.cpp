#include "app/UIDeviceExtension.h"

#include "app/Utils/Localized.h"
#include "platform/auth/AuthenticationContext.h"

namespace keyvant {

std::string UIDeviceExtension::bioType() {
  platform::auth::AuthenticationContext context;
  // The kind is known only once the context has been asked; the answer itself does not matter.
  context.canEvaluatePolicy(platform::auth::Policy::deviceOwnerAuthenticationWithBiometrics);
  return Localized::string(context.biometryType() == platform::auth::BiometryType::faceID
                               ? "PV_biotype_faceid"
                               : "PV_biotype_touchid");
}

}  // namespace keyvant
