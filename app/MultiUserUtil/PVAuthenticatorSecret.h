#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace keyvant {

class StoredRecordDecoder;
class StoredRecordEncoder;

// One secret of another service, for which the app shows time-based one-time codes.
class PVAuthenticatorSecret {
 public:
  PVAuthenticatorSecret() = default;
  // From the text of a scanned otpauth URI: period 30, 6 digits and SHA1 unless its query says
  // otherwise; the label is the last path segment, percent-decoded. Never fails.
  explicit PVAuthenticatorSecret(std::string_view secretString);

  std::optional<std::string> issuer;
  // As given: Base32 text in otpauth URIs.
  std::optional<std::string> secret;
  std::optional<std::int64_t> timePeriod;
  std::optional<std::string> algorithm;
  std::optional<std::int64_t> digits;
  // The account label of the secret.
  std::optional<std::string> email;
  // Marks for the secret sync: added or changed, and deleted, on this device.
  std::optional<bool> didChange = false;
  std::optional<bool> didDelete = false;

  bool operator==(const PVAuthenticatorSecret&) const = default;

  static std::shared_ptr<PVAuthenticatorSecret> decode(const StoredRecordDecoder& container);
  void encode(StoredRecordEncoder& container) const;
};

}  // namespace keyvant
