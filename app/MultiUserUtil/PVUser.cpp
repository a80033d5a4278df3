/*
 * Holds the state of one account, answers questions derived from it, and writes it as a JSON
 * document to the keychain. Saving runs from save() through jsonData() to encode(); reading runs
 * from fromJSONData() to decode(), so those two field lists must agree. Plain setters change just
 * the object in memory, while the photo, MFA reset and authenticator secret methods also save. The
 * refresh token is not part of the record: its accessors go straight to a keychain item of its
 * own.
 */
#include "app/MultiUserUtil/PVUser.h"

#include "app/MultiUserUtil/AccountKeychainItems.h"
#include "app/MultiUserUtil/MFAPolicy.h"
#include "app/MultiUserUtil/PVApps.h"
#include "app/MultiUserUtil/PVAuthenticatorSecret.h"
#include "app/MultiUserUtil/PVDevice.h"
#include "app/MultiUserUtil/PVProfile.h"
#include "app/MultiUserUtil/PasswordPolicy.h"
#include "app/MultiUserUtil/UserNotifications.h"
#include "app/UIDeviceExtension.h"
#include "app/UtilityState.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "app/Utils/StoredRecordDecoder.h"
#include "app/Utils/StoredRecordEncoder.h"
#include "platform/foundation/UserDefaults.h"

namespace keyvant {

PVUser::PVUser(std::string kuid) : kuid(std::move(kuid)) {}

// Without a policy nothing is enforced, whereas isSMSAllowed answers true in that case: a missing
// policy neither demands nor forbids anything.
bool PVUser::isMFAEnforced() const { return mfaPolicy && mfaPolicy->isEnforced; }

bool PVUser::isSMSAllowed() const { return !mfaPolicy || mfaPolicy->isSMSAllowed; }

// Goes through preference(), so a stored number that matches no mode counts as no MFA here too.
bool PVUser::isMFA() const { return preference() != MFAModes::None; }

bool PVUser::isPrimary() const { return device && device->isPrimary; }

void PVUser::setIsPrimary(bool primary) {
  if (device) device->isPrimary = primary;
}

// Absent means there is no device record; a record whose token is empty gives an empty text
// instead.
std::optional<std::string> PVUser::encryptedDeviceToken() const {
  if (!device) return std::nullopt;
  return device->deviceToken;
}

// The key is built from the current configuration and the kuid, and must be built the same way in
// setRefreshToken. The item lies in the app group, not in the extension group that save() uses.
// PVUserHandler writes it at sign-in.
std::optional<std::string> PVUser::refreshToken() const {
  const PVConfiguration configuration = UtilityState::currentConfiguration();
  return KVKeyChainWrapper::stringForKey(
      AccountKeychainItems::perAccountKey(configuration, kuid, "refresh_token"),
      configuration.bundleService(), configuration.appGroup());
}

// Takes effect in the keychain at once; no save() is needed, and the record does not change.
void PVUser::setRefreshToken(const std::optional<std::string>& token) {
  const PVConfiguration configuration = UtilityState::currentConfiguration();
  KVKeyChainWrapper::setString(token,
                               AccountKeychainItems::perAccountKey(configuration, kuid, "refresh_token"),
                               configuration.bundleService(), configuration.appGroup());
}

// An unknown number is mapped to None for the caller only. modePref keeps it, so saving the record
// writes the same number back until setPreference replaces it.
MFAModes PVUser::preference() const { return MFAModesFromRawValue(modePref).value_or(MFAModes::None); }

void PVUser::setPreference(MFAModes mode) { modePref = rawValue(mode); }

std::string PVUser::modeDetails() const {
  std::string details;
  // Puts the separator before each part except the first, so no combination leaves a stray comma.
  // With all three parts the line reads "Passwordless", the mode's title and the biometry name,
  // joined by ", ".
  const auto add = [&details](const std::string& part) { details += (details.empty() ? "" : ", ") + part; };
  if (isPasswordless) add("Passwordless");
  // Added without a condition, so the title for None appears as well when no mode is preferred.
  add(title(preference()));
  if (isBiometric) add(UIDeviceExtension::bioType());
  return details;
}

void PVUser::setProfileImageData(platform::Data data) {
  photoData = std::move(data);
  save();
}

// isPasswordless is left alone, so modeDetails() can still begin with "Passwordless" after a
// reset.
void PVUser::resetMFA() {
  setPreference(MFAModes::None);
  isBiometric = false;
  save();
}

// Reads isMigrated, and an absent mark counts as false.
bool PVUser::isV1User() const { return isMigrated.value_or(false); }

void PVUser::setIsV1User(bool migrated) { isMigrated = migrated; }

// Writes the whole record, not just what changed. Where two objects were read for the same
// account, the one saved last decides all fields, so change and save the same object.
void PVUser::save() const {
  const auto data = jsonData();
  if (!data) return;
  const PVConfiguration configuration = UtilityState::currentConfiguration();
  // The key, service and extension group must match those in PVUserHandler::getUser, which reads
  // this item back.
  KVKeyChainWrapper::setData(*data, AccountKeychainItems::userRecordKey(kuid), configuration.bundleService(),
                             configuration.extnGroup());
}

void PVUser::addAuthSecret(std::shared_ptr<PVAuthenticatorSecret> secretObject) {
  // An absent list and an empty one are different states: migrateAuthCodes does nothing for the
  // first but writes the second.
  if (!tpAuthenticatorSecrets) tpAuthenticatorSecrets.emplace();
  tpAuthenticatorSecrets->push_back(std::move(secretObject));
  save();
}

// With no list, or when the list cannot be encoded, it returns before the item is written and
// before the mark is set. An empty list does go through both steps.
void PVUser::migrateAuthCodes() const {
  if (!tpAuthenticatorSecrets) return;
  const auto text = StoredRecordEncoder::encodeArrayDocument(*tpAuthenticatorSecrets);
  if (!text) return;
  const PVConfiguration configuration = UtilityState::currentConfiguration();
  KVKeyChainWrapper::setData(platform::dataFromString(*text), "PVAuthenticatorSecrets_key",
                             configuration.bundleService(), configuration.extnGroup());
  // Comes last so that the mark is not set when the method returned early for want of an encoded
  // list.
  platform::UserDefaults::standard().set(true, "SecretsMigrated");
}

// The template calls decode() below with the parsed document; bytes are first turned into text
// because the document is JSON.
std::shared_ptr<PVUser> PVUser::fromJSONData(const platform::Data& data) {
  return StoredRecordDecoder::decodeDocument<PVUser>(platform::stringFromData(data));
}

std::optional<platform::Data> PVUser::jsonData() const {
  const auto text = StoredRecordEncoder::encodeDocument(*this);
  if (!text) return std::nullopt;
  return platform::dataFromString(*text);
}

// Fields are found by name: the kuid is read first because the constructor needs it, although
// encode() writes it fourth. The calls ending in IfPresent fill members that may be absent. An
// absent key leaves such a member empty even where a new record starts with false, as
// hasPassphrase does.
std::shared_ptr<PVUser> PVUser::decode(const StoredRecordDecoder& container) {
  auto user = std::make_shared<PVUser>(container.decodeString("kuid"));
  user->notifications = container.decodeRecordsIfPresent<UserNotifications>("notifications");
  user->isCurrentUser = container.decodeBool("isCurrentUser");
  user->APNSToken = container.decodeStringIfPresent("APNSToken");
  user->baseURL = container.decodeStringIfPresent("baseURL");
  user->userEmail = container.decodeStringIfPresent("userEmail");
  user->photoData = container.decodeBase64IfPresent("photoData");
  user->primaryDeviceName = container.decodeStringIfPresent("primaryDeviceName");
  user->isBiometric = container.decodeBool("isBiometric");
  user->modePref = container.decodeInt64("modePref");
  user->isRecovery = container.decodeBool("isRecovery");
  user->isPasswordless = container.decodeBool("isPasswordless");
  user->isRestrictSigninEnabled = container.decodeBool("isRestrictSigninEnabled");
  user->passPhrase = container.decodeStringIfPresent("passPhrase");
  user->pendingPassphrase = container.decodeStringIfPresent("pendingPassphrase");
  user->totpSecret = container.decodeStringIfPresent("totpSecret");
  user->hasPassphrase = container.decodeBoolIfPresent("hasPassphrase");
  user->hasBackupNumber = container.decodeBoolIfPresent("hasBackupNumber");
  user->newPassphraseTime = container.decodeInt64IfPresent("newPassphraseTime");
  user->oldPassphraseTime = container.decodeInt64IfPresent("oldPassphraseTime");
  user->isTPSyncEnabled = container.decodeBoolIfPresent("isTPSyncEnabled");
  user->shouldPromptPassphrase = container.decodeBoolIfPresent("shouldPromptPassphrase");
  user->encryptSecretKey = container.decodeStringIfPresent("encryptSecretKey");
  user->oauthPublicKey = container.decodeStringIfPresent("oauthPublicKey");
  // Nested records are decoded by their own classes, and a missing one leaves a null pointer,
  // which isPrimary(), isSMSAllowed() and the other accessors check for.
  user->profile = container.decodeRecordIfPresent<PVProfile>("profile");
  user->device = container.decodeRecordIfPresent<PVDevice>("device");
  user->passwordPolicy = container.decodeRecordIfPresent<PasswordPolicy>("passwordPolicy");
  user->mfaPolicy = container.decodeRecordIfPresent<MFAPolicy>("mfaPolicy");
  user->tpAuthenticatorSecrets =
      container.decodeRecordsIfPresent<PVAuthenticatorSecret>("tpAuthenticatorSecrets");
  user->skippedBasicPromotion = container.decodeBool("skippedBasicPromotion");
  user->skippedSecondaryPromotion = container.decodeBool("skippedSecondaryPromotion");
  user->isHelpaSDKSignedIn = container.decodeBool("isHelpaSDKSignedIn");
  user->installedApps = container.decodeRecords<PVApps>("installedApps");
  user->noninstalledApps = container.decodeRecords<PVApps>("noninstalledApps");
  user->isMigrated = container.decodeBoolIfPresent("isMigrated");
  user->lastSynced = container.decodeDoubleIfPresent("lastSynced");
  return user;
}

// The key names are the stored format. Renaming one here and in decode() would still lose that
// field from records already in the keychain, and a new member must be added to both lists to
// survive a save.
void PVUser::encode(StoredRecordEncoder& container) const {
  container.encodeRecordsIfPresent("notifications", notifications);
  container.encode("isCurrentUser", isCurrentUser);
  container.encodeIfPresent("APNSToken", APNSToken);
  container.encode("kuid", kuid);
  container.encodeIfPresent("baseURL", baseURL);
  container.encodeIfPresent("userEmail", userEmail);
  container.encodeBase64IfPresent("photoData", photoData);
  container.encodeIfPresent("primaryDeviceName", primaryDeviceName);
  container.encode("isBiometric", isBiometric);
  container.encode("modePref", modePref);
  container.encode("isRecovery", isRecovery);
  container.encode("isPasswordless", isPasswordless);
  container.encode("isRestrictSigninEnabled", isRestrictSigninEnabled);
  container.encodeIfPresent("passPhrase", passPhrase);
  container.encodeIfPresent("pendingPassphrase", pendingPassphrase);
  container.encodeIfPresent("totpSecret", totpSecret);
  container.encodeIfPresent("hasPassphrase", hasPassphrase);
  container.encodeIfPresent("hasBackupNumber", hasBackupNumber);
  container.encodeIfPresent("newPassphraseTime", newPassphraseTime);
  container.encodeIfPresent("oldPassphraseTime", oldPassphraseTime);
  container.encodeIfPresent("isTPSyncEnabled", isTPSyncEnabled);
  container.encodeIfPresent("shouldPromptPassphrase", shouldPromptPassphrase);
  container.encodeIfPresent("encryptSecretKey", encryptSecretKey);
  container.encodeIfPresent("oauthPublicKey", oauthPublicKey);
  container.encodeRecordIfPresent("profile", profile);
  container.encodeRecordIfPresent("device", device);
  container.encodeRecordIfPresent("passwordPolicy", passwordPolicy);
  container.encodeRecordIfPresent("mfaPolicy", mfaPolicy);
  container.encodeRecordsIfPresent("tpAuthenticatorSecrets", tpAuthenticatorSecrets);
  container.encode("skippedBasicPromotion", skippedBasicPromotion);
  container.encode("skippedSecondaryPromotion", skippedSecondaryPromotion);
  container.encode("isHelpaSDKSignedIn", isHelpaSDKSignedIn);
  // The two app lists are not optional, so an empty list is written as such, unlike notifications,
  // which can be absent.
  container.encodeRecords("installedApps", installedApps);
  container.encodeRecords("noninstalledApps", noninstalledApps);
  container.encodeIfPresent("isMigrated", isMigrated);
  container.encodeIfPresent("lastSynced", lastSynced);
}

}  // namespace keyvant
