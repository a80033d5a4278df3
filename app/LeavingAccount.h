#pragma once

#include <optional>
#include <string>

namespace keyvant {

// Why an account leaves the phone without the person asking: the server ended its session, or it
// no longer counts this phone among the account's devices (removed from another of them).
enum class SignOutCause { sessionEnded, phoneRemoved };

// What the phone knows of an account as it signs out, read while its record is on the phone and
// single sign-on still keeps it: what lets the analytics log its user out once both have gone, and
// why it goes.
struct LeavingAccount {
  std::string kuid;
  // The analytics user.
  std::optional<std::string> email;
  // The data centre single sign-on keeps for the account, by its name.
  std::optional<std::string> location;
  SignOutCause cause = SignOutCause::sessionEnded;

  static LeavingAccount readNow(const std::string& kuid, SignOutCause cause = SignOutCause::sessionEnded);
  // The name of the data centre single sign-on keeps for the account.
  static std::optional<std::string> dataCentreOf(const std::string& kuid);
};

}  // namespace keyvant
