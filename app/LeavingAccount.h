#pragma once

#include <optional>
#include <string>

namespace keyvant {

// What the phone knows of an account as it signs out, read while its record is on the phone and
// single sign-on still keeps it: what lets the analytics log its user out once both have gone.
struct LeavingAccount {
  std::string kuid;
  // The analytics user.
  std::optional<std::string> email;
  // The data centre single sign-on keeps for the account, by its name.
  std::optional<std::string> location;

  static LeavingAccount readNow(const std::string& kuid);
  // The name of the data centre single sign-on keeps for the account.
  static std::optional<std::string> dataCentreOf(const std::string& kuid);
};

}  // namespace keyvant
