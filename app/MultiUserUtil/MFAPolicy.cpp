/*
 * Reads the account's MFA policy from the server's JSON and carries it to and from the stored
 * record. The JSON gives plain flags and one comma-separated text of mode numbers, which the
 * constructor turns into three more flags. Those results are what gets stored, so decode restores
 * them without going through the text again. encode and decode must use the same keys.
 */
#include "app/MultiUserUtil/MFAPolicy.h"

#include <algorithm>
#include <string_view>

#include "app/Utils/IncomingJSON.h"
#include "app/Utils/StoredRecordDecoder.h"
#include "app/Utils/StoredRecordEncoder.h"
#include "app/Utils/TextComponents.h"

namespace keyvant {
namespace {

constexpr std::string_view kWhitespaceAndNewlines = " \t\n\r\v\f";

}  // namespace

MFAPolicy::MFAPolicy(const nlohmann::json& json)
    : isEnable(IncomingJSON::boolean(json, "enable").value_or(false)),
      isBackupCodeRestricted(IncomingJSON::boolean(json, "restrict_backup").value_or(false)),
      isChangeModeRestricted(IncomingJSON::boolean(json, "restrict_change_mode").value_or(false)),
      isTrustSessionRestricted(IncomingJSON::boolean(json, "restrict_trust_mfa_session").value_or(false)),
      isPasswordLessEnabled(IncomingJSON::boolean(json, "is_passwordless_enabled").value_or(false)) {
  const auto modes = IncomingJSON::string(json, "allowed_modes");
  // Without a list the header's defaults stand: SMS allowed, biometric and device not, and nothing
  // enforced.
  if (!modes || modes->empty()) return;
  const auto pieces =
      TextComponents::separatedBy(TextComponents::trimming(*modes, kWhitespaceAndNewlines), ',');
  // Compares whole pieces, so "10" does not count as "0". The list "11,0" allows biometric and SMS
  // but not device.
  const auto allows = [&pieces](std::string_view mode) {
    return std::find(pieces.begin(), pieces.end(), mode) != pieces.end();
  };
  isBiometricAllowed = allows("11");
  isDeviceAllowed = allows("12");
  // Once a list is there, SMS loses its default of true unless "0" is in it.
  isSMSAllowed = allows("0");
  isEnforced = true;
}

// Every field is read over its default, so the defaults of a new policy do not show through here.
std::shared_ptr<MFAPolicy> MFAPolicy::decode(const StoredRecordDecoder& container) {
  auto policy = std::make_shared<MFAPolicy>();
  policy->isEnable = container.decodeBool("isEnable");
  policy->isBackupCodeRestricted = container.decodeBool("isBackupCodeRestricted");
  policy->isChangeModeRestricted = container.decodeBool("isChangeModeRestricted");
  policy->isTrustSessionRestricted = container.decodeBool("isTrustSessionRestricted");
  policy->isPasswordLessEnabled = container.decodeBool("isPasswordLessEnabled");
  policy->isBiometricAllowed = container.decodeBool("isBiometricAllowed");
  policy->isDeviceAllowed = container.decodeBool("isDeviceAllowed");
  policy->isSMSAllowed = container.decodeBool("isSMSAllowed");
  policy->isEnforced = container.decodeBool("isEnforced");
  policy->allowedModes = container.decodeInt64ArrayIfPresent("allowedModes");
  return policy;
}

void MFAPolicy::encode(StoredRecordEncoder& container) const {
  container.encode("isEnable", isEnable);
  container.encode("isBackupCodeRestricted", isBackupCodeRestricted);
  container.encode("isChangeModeRestricted", isChangeModeRestricted);
  container.encode("isTrustSessionRestricted", isTrustSessionRestricted);
  container.encode("isPasswordLessEnabled", isPasswordLessEnabled);
  container.encode("isBiometricAllowed", isBiometricAllowed);
  container.encode("isDeviceAllowed", isDeviceAllowed);
  container.encode("isSMSAllowed", isSMSAllowed);
  container.encode("isEnforced", isEnforced);
  // Written only when a list was decoded earlier, so a stored list survives being loaded and saved
  // again.
  container.encodeIfPresent("allowedModes", allowedModes);
}

}  // namespace keyvant
