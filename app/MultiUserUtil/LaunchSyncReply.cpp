/*
 * Copies one launch-sync entry onto an account record. The caller picks the entry with firstEntry
 * and passes it to apply, which handles device details, user details and policies in that order,
 * skipping a part that is not there. Most fields are overwritten even when their value is missing,
 * while a few, such as the policies and the sync switch, keep what the record had. The record is
 * changed in memory only.
 */
#include "app/MultiUserUtil/LaunchSyncReply.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/MultiUserUtil/MFAPolicy.h"
#include "app/MultiUserUtil/PVDevice.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PasswordPolicy.h"
#include "app/Utils/IncomingJSON.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "platform/foundation/NotificationCenter.h"

namespace keyvant {
namespace {

// A missing or mistyped value reads as false, so a flag assigned from it is cleared rather than
// kept.
bool flag(const nlohmann::json& object, const char* key) {
  return IncomingJSON::boolean(object, key).value_or(false);
}

// Only an object with members replaces a stored policy.
const nlohmann::json* nonEmptyObject(const nlohmann::json& object, const char* key) {
  const auto* member = IncomingJSON::object(object, key);
  return member != nullptr && !member->empty() ? member : nullptr;
}

}  // namespace

// The pointer refers into `reply`, which must outlive its use.
const nlohmann::json* LaunchSyncReply::firstEntry(const nlohmann::json& reply) {
  if (!reply.is_object()) return nullptr;
  const auto list = reply.find("launchsync");
  if (list == reply.end() || !list->is_array() || list->empty()) return nullptr;
  // One element that is not an object rejects the whole list, although only the first is used:
  // [{...}, 5] gives null.
  if (!std::all_of(list->begin(), list->end(),
                   [](const nlohmann::json& entry) { return entry.is_object(); })) {
    return nullptr;
  }
  return &list->front();
}

void LaunchSyncReply::apply(const nlohmann::json& entry, PVUser& user, const PVConfiguration& configuration,
                            const void* sender) {
  if (const auto* details = IncomingJSON::object(entry, "device_details")) applyDeviceDetails(*details, user);
  if (const auto* details = IncomingJSON::object(entry, "user_details")) {
    applyUserDetails(*details, user, configuration, sender);
  }
  if (const auto* policies = IncomingJSON::object(entry, "policies")) applyPolicies(*policies, user);
}

void LaunchSyncReply::applyDeviceDetails(const nlohmann::json& details, PVUser& user) {
  // A new device replaces the old one whole, so a text missing from the reply ends up empty
  // instead of keeping its earlier value.
  auto device = std::make_shared<PVDevice>();
  device->deviceName = IncomingJSON::stringOrEmpty(details, "device_name");
  device->deviceModel = IncomingJSON::stringOrEmpty(details, "device_info");
  device->appVersion = IncomingJSON::stringOrEmpty(details, "app_version");
  device->OSVersion = IncomingJSON::stringOrEmpty(details, "os_version");
  device->apnsMode = IncomingJSON::stringOrEmpty(details, "apns_mode");
  device->deviceToken = IncomingJSON::stringOrEmpty(details, "device_token");
  device->isPrimary = flag(details, "is_primary");
  user.device = std::move(device);
  user.APNSToken = IncomingJSON::string(details, "raw_device_token");
  user.totpSecret = IncomingJSON::string(details, "secret");
  // Without "setup_completed" the account counts as being in recovery.
  user.isRecovery = !flag(details, "setup_completed");
}

void LaunchSyncReply::applyUserDetails(const nlohmann::json& details, PVUser& user,
                                       const PVConfiguration& configuration, const void* sender) {
  const bool hasPassphrase = flag(details, "has_passphrase");
  user.hasPassphrase = hasPassphrase;
  // Without a passphrase the earlier time stays on the record.
  if (hasPassphrase) user.newPassphraseTime = IncomingJSON::integer(details, "passphrase_time");
  // The server never turns sync off; only the user does.
  if (flag(details, "tp_secret_sync")) user.isTPSyncEnabled = true;
  user.hasBackupNumber = flag(details, "has_backup_number");
  user.isRestrictSigninEnabled = flag(details, "restrict_signin");

  // Mode 0, or none, resets all three fields below. With mode 2, bio_type 1 and mode_pref 5 the
  // account becomes passwordless and biometric, and its preference falls back to -1.
  const std::int64_t mode = IncomingJSON::integer(details, "mode").value_or(0);
  if (mode != 0) {
    const std::int64_t bioType = IncomingJSON::integer(details, "bio_type").value_or(0);
    const std::int64_t modePref = IncomingJSON::integer(details, "mode_pref").value_or(-1);
    user.isPasswordless = mode == 2;
    user.isBiometric = bioType == 1 || bioType == 2;
    // Keeps the stored number within -1...2, the range MFAModesFromRawValue accepts.
    user.modePref = modePref >= -1 && modePref <= 2 ? modePref : -1;
  } else {
    user.isPasswordless = false;
    user.isBiometric = false;
    user.modePref = -1;
  }
  user.primaryDeviceName = IncomingJSON::string(details, "primary_device_name");

  user.setRefreshToken(IncomingJSON::string(details, "new_refresh_token"));
  KVKeyChainWrapper::setString(IncomingJSON::string(details, "client_id"), "client_id",
                               configuration.bundleService(), configuration.appGroup());
  // Posted once the user details are on the record but before apply goes on to the policies, so an
  // observer that runs at once still finds the earlier policies there.
  if (flag(details, "is_reauth")) platform::NotificationCenter::defaultCenter().post("isReauth", sender);
}

void LaunchSyncReply::applyPolicies(const nlohmann::json& policies, PVUser& user) {
  // A missing policy or an empty {} leaves the stored one in place; a policy with members replaces
  // it whole, without merging.
  if (const auto* policy = nonEmptyObject(policies, "password_policy")) {
    user.passwordPolicy = std::make_shared<PasswordPolicy>(*policy);
  }
  if (const auto* policy = nonEmptyObject(policies, "mfa_policy"))
    user.mfaPolicy = std::make_shared<MFAPolicy>(*policy);
}

}  // namespace keyvant
