#pragma once

#include <optional>
#include <string>

namespace keyvant {

// One sign-in of an account on the phone, told apart from an earlier or a later one by its refresh
// token, which each sign-in gets anew: what the answer to a request sent for it may act on.
class AccountSignIn {
 public:
  // The account's sign-in now; none once its refresh token has gone (the sign-in ended here).
  static std::optional<AccountSignIn> of(const std::string& kuid);

  const std::string& kuid() const { return kuid_; }
  // Whether it is still the account's sign-in on the phone: the account was neither signed out nor
  // signed in again since.
  bool stands() const;

 private:
  AccountSignIn(std::string kuid, std::string refreshToken)
      : kuid_(std::move(kuid)), refreshToken_(std::move(refreshToken)) {}

  std::string kuid_;
  std::string refreshToken_;
};

}  // namespace keyvant
