#pragma once

#include <compare>
#include <optional>
#include <string>

namespace keyvant {

class PVAuthenticatorSecret;

// What tells one authenticator entry from another: its secret, letter case ignored, and both its
// names. One secret kept under two names is two entries, and a row acts on its own entry alone.
class AuthenticatorEntryKey {
 public:
  explicit AuthenticatorEntryKey(const PVAuthenticatorSecret& entry);
  AuthenticatorEntryKey(const std::optional<std::string>& secret, std::optional<std::string> issuer,
                        std::optional<std::string> label);

  // Whether the entry is this one.
  bool identifies(const PVAuthenticatorSecret& entry) const { return *this == AuthenticatorEntryKey(entry); }

  auto operator<=>(const AuthenticatorEntryKey&) const = default;

 private:
  std::optional<std::string> secret_;
  std::optional<std::string> issuer_;
  std::optional<std::string> label_;
};

}  // namespace keyvant
