#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

namespace keyvant {

class PVAuthenticatorSecret;

// What tells one authenticator entry from another: its secret, letter case ignored, both its
// names, and how it makes codes (period, digits and algorithm, an absent one read as the
// default). One secret kept under two names, or under one name with two code lengths, is two
// entries, and a row acts on its own entry alone.
class AuthenticatorEntryKey {
 public:
  explicit AuthenticatorEntryKey(const PVAuthenticatorSecret& entry);

  // Whether the entry is this one.
  bool identifies(const PVAuthenticatorSecret& entry) const { return *this == AuthenticatorEntryKey(entry); }
  // The part an element of an older backup keeps, which never told how an entry makes codes: it
  // stands for every entry of its secret and names.
  AuthenticatorEntryKey backedUpPart() const;

  auto operator<=>(const AuthenticatorEntryKey&) const = default;

 private:
  using CodeRules = std::tuple<std::int64_t, std::int64_t, std::string>;

  std::optional<std::string> secret_;
  std::optional<std::string> issuer_;
  std::optional<std::string> label_;
  // Period, digits and algorithm; absent in an older backup's key.
  std::optional<CodeRules> codeRules_;
};

}  // namespace keyvant
