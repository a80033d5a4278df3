#pragma once

namespace keyvant {

// How a password-changed row asks its screen to open the change-password screen.
class ChangePasswordDelegate {
 public:
  virtual ~ChangePasswordDelegate() = default;
  virtual void changePassword() = 0;
};

}  // namespace keyvant
