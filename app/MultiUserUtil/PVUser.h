#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/MultiUserUtil/MFAModes.h"
#include "platform/foundation/Data.h"

namespace keyvant {

class MFAPolicy;
class PasswordPolicy;
class PVApps;
class PVAuthenticatorSecret;
class PVDevice;
class PVProfile;
class StoredRecordDecoder;
class StoredRecordEncoder;
class UserNotifications;

// The record of one signed-in account on this device, kept as JSON in a keychain item that the
// notification extension reads too. Shared by reference: a screen changes the object it holds
// and writes it back with save(). Used from one thread at a time.
class PVUser {
 public:
  // A new record; nothing is stored until save().
  explicit PVUser(std::string kuid);

  // Account alerts received by push, in arrival order.
  std::optional<std::vector<std::shared_ptr<UserNotifications>>> notifications;
  bool isCurrentUser = false;
  // The push token the account was last synced with.
  std::optional<std::string> APNSToken;
  // Never changes: it names the keychain item.
  std::string kuid;
  // The account's accounts server (its data centre).
  std::optional<std::string> baseURL;
  std::optional<std::string> userEmail;
  std::optional<platform::Data> photoData;
  std::optional<std::string> primaryDeviceName;
  bool isBiometric = false;
  // An MFAModes raw value; anything outside -1...2 counts as none.
  std::int64_t modePref = -1;
  // The device's MFA set-up for the account is not complete.
  bool isRecovery = false;
  bool isPasswordless = false;
  bool isRestrictSigninEnabled = false;
  std::optional<std::string> passPhrase;
  // A new passphrase the server took whose move of the codes' backup had not ended, as an earlier
  // version kept it (a change now waits in PendingPassphraseChanges, which outlives the record):
  // the account's next tabs take it up.
  std::optional<std::string> pendingPassphrase;
  // This device's own TOTP secret for the account.
  std::optional<std::string> totpSecret;
  std::optional<bool> hasPassphrase = false;
  std::optional<bool> hasBackupNumber = false;
  // The server's opaque time stamps of the passphrase, only compared.
  std::optional<std::int64_t> newPassphraseTime;
  std::optional<std::int64_t> oldPassphraseTime;
  std::optional<bool> isTPSyncEnabled = false;
  std::optional<bool> shouldPromptPassphrase = false;
  std::optional<std::string> encryptSecretKey;
  std::optional<std::string> oauthPublicKey;
  std::shared_ptr<PVProfile> profile;
  // This device's registration for the account.
  std::shared_ptr<PVDevice> device;
  std::shared_ptr<PasswordPolicy> passwordPolicy;
  std::shared_ptr<MFAPolicy> mfaPolicy;
  std::optional<std::vector<std::shared_ptr<PVAuthenticatorSecret>>> tpAuthenticatorSecrets;
  bool skippedBasicPromotion = false;
  bool skippedSecondaryPromotion = false;
  bool isHelpaSDKSignedIn = false;
  std::vector<std::shared_ptr<PVApps>> installedApps;
  std::vector<std::shared_ptr<PVApps>> noninstalledApps;
  // Built from the previous app version's keychain items.
  std::optional<bool> isMigrated;
  // Seconds since 2001-01-01 00:00 UTC.
  std::optional<double> lastSynced;

  bool isMFAEnforced() const;
  // Recovery by text message: allowed unless the account's MFA policy leaves it out.
  bool isSMSAllowed() const;
  // A mode is preferred.
  bool isMFA() const;
  bool isPrimary() const;
  // Does nothing without a device record.
  void setIsPrimary(bool primary);
  // The device record's token, which names this device in the account's requests.
  std::optional<std::string> encryptedDeviceToken() const;
  // The keychain item the single-sign-on framework refreshes the account's tokens with; absent
  // when there is none.
  std::optional<std::string> refreshToken() const;
  // An absent token changes nothing.
  void setRefreshToken(const std::optional<std::string>& token);
  MFAModes preference() const;
  void setPreference(MFAModes mode);
  // The MFA summary line: passwordless, the mode's title and the biometry name, as they apply.
  std::string modeDetails() const;
  // Sets the photo and saves.
  void setProfileImageData(platform::Data data);
  // No preferred mode and no biometrics, saved.
  void resetMFA();
  bool isV1User() const;
  void setIsV1User(bool migrated);
  // Writes the record to its keychain item. When it cannot be encoded nothing is written and the
  // stored item stays as it was.
  void save() const;
  // Appends the secret (creating the list) and saves.
  void addAuthSecret(std::shared_ptr<PVAuthenticatorSecret> secretObject);
  // Copies the record's secrets into the secret store's item and notes that in the user
  // defaults; the record itself is left as it is.
  void migrateAuthCodes() const;

  // The record in a keychain item's bytes; null when they are not a readable record.
  static std::shared_ptr<PVUser> fromJSONData(const platform::Data& data);
  // The pretty-printed JSON document; absent when the record cannot be encoded.
  std::optional<platform::Data> jsonData() const;

  static std::shared_ptr<PVUser> decode(const StoredRecordDecoder& container);
  void encode(StoredRecordEncoder& container) const;
};

}  // namespace keyvant
