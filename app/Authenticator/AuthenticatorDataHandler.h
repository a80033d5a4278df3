#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace keyvant {

class PVAuthenticatorSecret;

// The authenticator entries of the device and their codes. Every store operation reads the shared
// keychain item afresh and writes it whole, on the calling thread; no lock keeps the app and the
// extension apart, the last writer wins.
class AuthenticatorDataHandler {
 public:
  using Secret = std::shared_ptr<PVAuthenticatorSecret>;
  using Secrets = std::vector<Secret>;

  static std::shared_ptr<AuthenticatorDataHandler> shared();

  // A new entry marked changed; nothing is stored.
  Secret createAuthenticatorObject(const std::string& issuer, const std::string& secret,
                                   const std::string& customName, std::int64_t timePeriod,
                                   const std::string& algorithm, std::int64_t digits) const;
  // The first entry whose secret matches, letter case ignored: deleted and marker entries too.
  Secret getAuthObjectWithSecret(const std::string& secret) const;
  // Marks the first entry with exactly this secret deleted and drops the others; a list that
  // cannot be read is left as it is.
  void deleteAuthObjectWithSecret(const std::string& secret) const;
  // Appends to the whole stored list. False when nothing was written: a stored list that cannot
  // be read is never overwritten here, and a failed keychain write is reported.
  bool addAuthSecret(const Secret& secret) const;
  // Replaces the stored list, also one that cannot be read; false when it was not written.
  bool saveAuthCodesInKeychain(const Secrets& secretObjects) const;
  // The entries to show: none marked deleted, no marker. Absent when nothing readable is stored.
  std::optional<Secrets> getAllAuthSecrets() const;
  // The stored entries without those marked deleted; the marker stays. For the merge of a sync.
  std::optional<Secrets> getKeychainSecrets() const;

  // The current code of the first shown entry with this issuer and label (letter case ignored),
  // made with the entry's own period, digits and algorithm.
  std::optional<std::string> getTOTPCode(const std::string& issuer, const std::string& label) const;
  // The current SHA-1, 6-digit, 30-second code of a Base32 secret.
  std::optional<std::string> getTOTPCode(const std::string& forSecret) const;
};

}  // namespace keyvant
