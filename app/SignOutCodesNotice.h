#pragma once

#include <optional>
#include <string>

namespace keyvant {

// The last account's sign-out takes the phone's codes of other services along (AccountCleanup);
// its confirmation says so first, with how many there are.
class SignOutCodesNotice {
 public:
  // The sentence for signing `kuid` out; none while another account stays signed in or the phone
  // holds no codes.
  static std::optional<std::string> forSignOutOf(const std::string& kuid);
  // The notice after `text`, as its own paragraph; `text` alone when there is none.
  static std::string appendedTo(const std::string& text, const std::string& kuid);
};

}  // namespace keyvant
