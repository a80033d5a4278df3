#pragma once

namespace keyvant {

// Told that the browser sign-in sheet ended because the user cancelled it.
class ASWebAuthenticationSessionDismiss {
 public:
  virtual ~ASWebAuthenticationSessionDismiss() = default;

  virtual void didDismiss() = 0;
};

}  // namespace keyvant
