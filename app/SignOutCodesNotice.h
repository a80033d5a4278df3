#pragma once

#include <optional>
#include <string>

namespace keyvant {

// The last account's sign-out takes the phone's codes of other services along (AccountCleanup);
// its confirmation says so first, with how many there are, and a sign-out the server made says so
// where it is told.
class SignOutCodesNotice {
 public:
  // The sentence for signing `kuid` out; none while another account stays signed in or the phone
  // holds no codes.
  static std::optional<std::string> forSignOutOf(const std::string& kuid);
  // The sentence for a sign-out the person did not choose, read before the codes go: how many went
  // and, when the account's backup holds them all, how they come back.
  static std::optional<std::string> afterSignOutOf(const std::string& kuid);
  // The notice after `text`, as its own paragraph; `text` alone when there is none.
  static std::string appendedTo(const std::string& text, const std::string& kuid);
};

}  // namespace keyvant
