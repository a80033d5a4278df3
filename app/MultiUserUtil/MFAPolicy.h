#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <vector>

namespace keyvant {

class StoredRecordDecoder;
class StoredRecordEncoder;

// The MFA policy that applies to the account.
class MFAPolicy {
 public:
  MFAPolicy() = default;
  // From the launch-sync reply's "policies"."mfa_policy"; never fails.
  explicit MFAPolicy(const nlohmann::json& json);

  bool isEnable = false;
  bool isBackupCodeRestricted = false;
  bool isChangeModeRestricted = false;
  bool isTrustSessionRestricted = false;
  bool isPasswordLessEnabled = false;
  // The allowed modes include "11", "12" and "0".
  bool isBiometricAllowed = false;
  bool isDeviceAllowed = false;
  bool isSMSAllowed = true;
  // The policy carries a list of allowed modes.
  bool isEnforced = false;
  // Never filled here; a stored list is kept.
  std::optional<std::vector<std::int64_t>> allowedModes;

  static std::shared_ptr<MFAPolicy> decode(const StoredRecordDecoder& container);
  void encode(StoredRecordEncoder& container) const;
};

}  // namespace keyvant
