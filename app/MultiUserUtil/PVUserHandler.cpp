/*
 * Keeps the set of signed-in accounts in the keychain: which one is current, the list of their
 * ids, a summary map and one record for each account. Sign-in goes through saveNewUser, which
 * writes tokens, list and summary but not the PVUser record; other methods load a record with
 * getUser, change it and save it. List and map are rewritten whole, so sign-in and migration first
 * make sure that an existing item is not merely unreadable at the moment. mutex_ guards just the
 * cached current user, not the keychain items.
 */
#include "app/MultiUserUtil/PVUserHandler.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/MultiUserUtil/AccountKeychainItems.h"
#include "app/MultiUserUtil/LaunchSyncReply.h"
#include "app/MultiUserUtil/PVProfile.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/UtilityState.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/Guarded.h"
#include "platform/foundation/KeyedArchive.h"

namespace keyvant {
namespace {

constexpr const char* kCurrentUserKey = "KKeyvant_U0";
constexpr const char* kUserIdsKey = "KKeyvant_KUIDS";
constexpr const char* kUserDetailsKey = "KKeyvant_USERDETAILS";
// Items of the account signed in last, in the default service; the previous app version kept its
// one account there, which is why the migration reads them.
constexpr const char* kLegacyUserIdKey = "KUID";
constexpr const char* kLegacyBaseURLKey = "accounts-server";
constexpr const char* kLegacyDisplayNameKey = "DISPLAY_NAME";
constexpr const char* kLegacyEmailKey = "EMAILID";
constexpr const char* kLegacyDeviceTokenKey = "DeviceToken";
// These names must match the stored items letter for letter, unusual spellings included. One set
// flag is enough for the migration to treat the account as set up.
constexpr const char* kLegacySetupFlags[] = {"PushSetupCompleted", "QrCodeSetupComplted",
                                             "TOTPSetupCompleted", "TouchIdSetupComplted"};
constexpr const char* kUnknown = "Unknown";

// The local static is created on first use, which C++ makes safe across threads; the Guarded
// wrapper then protects changes to the pointer itself.
platform::Guarded<std::shared_ptr<PVUserHandler>>& sharedHandler() {
  static platform::Guarded<std::shared_ptr<PVUserHandler>> slot;
  return slot;
}

// Asked for anew at each use instead of being kept, so the helpers below follow the current
// configuration.
PVConfiguration configuration() { return UtilityState::currentConfiguration(); }

// Items of the store that only the app reads: service S, app group A.
std::optional<platform::Data> appItem(const std::string& key) {
  const PVConfiguration config = configuration();
  return KVKeyChainWrapper::dataForKey(key, config.bundleService(), config.appGroup());
}

void setAppItem(const std::optional<platform::Data>& value, const std::string& key) {
  const PVConfiguration config = configuration();
  KVKeyChainWrapper::setData(value, key, config.bundleService(), config.appGroup());
}

void setAppText(const std::optional<std::string>& value, const std::string& key) {
  const PVConfiguration config = configuration();
  KVKeyChainWrapper::setString(value, key, config.bundleService(), config.appGroup());
}

std::optional<platform::Data> archived(const platform::PropertyValue& value) {
  return platform::KeyedArchiver::archivedData(value);
}

// Whether an item of the app's store that read as `value` is there but cannot be read now (no
// descriptor left, a lock): a list started afresh in its place would drop every other account.
bool isUnreadableNow(const std::optional<platform::Data>& value, const std::string& key) {
  const PVConfiguration config = configuration();
  // The second test separates "no such item" from "could not be read". A list that was never
  // stored gives false here, so a first sign-in can go ahead.
  return !value && !KVKeyChainWrapper::isMissing(key, config.bundleService(), config.appGroup());
}

// The stored accounts list; absent when missing or malformed.
std::optional<std::vector<std::string>> kuidsFrom(const std::optional<platform::Data>& data) {
  if (!data) return std::nullopt;
  const auto list = platform::KeyedUnarchiver::unarchive(*data, platform::PropertyValue::Type::array);
  if (!list) return std::nullopt;
  std::vector<std::string> ids;
  for (const auto& element : *list->arrayValue()) {
    const auto* id = element.stringValue();
    // One element that is not text rejects the whole list, so callers never work with part of the
    // accounts.
    if (id == nullptr) return std::nullopt;
    ids.push_back(*id);
  }
  return ids;
}

// The per-account summary map; absent when missing or not a map.
std::optional<platform::PropertyValue::Dictionary> userDetailsFrom(
    const std::optional<platform::Data>& data) {
  if (!data) return std::nullopt;
  const auto map = platform::KeyedUnarchiver::unarchive(*data, platform::PropertyValue::Type::dictionary);
  if (!map) return std::nullopt;
  return *map->dictionaryValue();
}

std::optional<platform::PropertyValue::Dictionary> userDetails() {
  return userDetailsFrom(appItem(kUserDetailsKey));
}

// A null keeps the place of a missing text, so the entries after it in the summary array do not
// move up.
platform::PropertyValue textOrNull(const std::optional<std::string>& text) {
  return text ? platform::PropertyValue(*text) : platform::PropertyValue(nullptr);
}

}  // namespace

// The check and the creation run under one lock, so threads that call this first at the same time
// get the same instance.
std::shared_ptr<PVUserHandler> PVUserHandler::shared() {
  return sharedHandler().with([](std::shared_ptr<PVUserHandler>& instance) {
    if (!instance) {
      instance = std::make_shared<PVUserHandler>();
    }
    return instance;
  });
}

// Code that still holds the old instance keeps it alive through its pointer; the next shared()
// creates a new one with an empty cache.
void PVUserHandler::resetShared() { sharedHandler().set(nullptr); }

// Does not touch the keychain: it returns what getCurrentUser last read, or null before that and
// after setCurrentUserKuid.
std::shared_ptr<PVUser> PVUserHandler::cachedUser() const {
  std::lock_guard lock(mutex_);
  return currentUser_;
}

bool PVUserHandler::saveNewUser(const StorageHelper& userDetailsDict) {
  if (!userDetailsDict.accessTokenData) return false;
  return setUserDataInKeyChain(userDetailsDict, *userDetailsDict.accessTokenData);
}

// Null covers both a missing item and an undecodable one, and the log line is written only for the
// second. Each call decodes a new object, so changes made to one result do not show in another.
std::shared_ptr<PVUser> PVUserHandler::getUser(const std::string& forKuid) const {
  const PVConfiguration config = configuration();
  const auto data = KVKeyChainWrapper::dataForKey(AccountKeychainItems::userRecordKey(forKuid),
                                                  config.bundleService(), config.extnGroup());
  if (!data) return nullptr;
  auto user = PVUser::fromJSONData(*data);
  if (!user)
    platform::Console::log("PVUserHandler: the stored record of account " + forKuid + " is unreadable");
  return user;
}

// The cached record belongs to the former account, so it is dropped once the new id has been
// written.
void PVUserHandler::setCurrentUserKuid(const std::string& kuid) {
  setAppText(kuid, kCurrentUserKey);
  std::lock_guard lock(mutex_);
  currentUser_.reset();
}

std::optional<std::string> PVUserHandler::currentKUID() {
  const PVConfiguration config = configuration();
  return KVKeyChainWrapper::stringForKey(kCurrentUserKey, config.bundleService(), config.appGroup());
}

bool PVUserHandler::isCurrentKUID(const std::string& kuid) { return currentKUID().value_or("") == kuid; }

// The keychain is read before the lock is taken, so other threads are not held up by it. A
// successful read replaces the cached record; a failed one falls back to it, which carries the app
// over a moment when the keychain cannot be read.
std::shared_ptr<PVUser> PVUserHandler::getCurrentUser() {
  const auto kuid = currentKUID();
  if (!kuid) return nullptr;
  auto user = getUser(*kuid);
  std::lock_guard lock(mutex_);
  if (user) {
    currentUser_ = user;
    return user;
  }
  // The record last read stands in only for the account that is still current.
  return currentUser_ && currentUser_->kuid == *kuid ? currentUser_ : nullptr;
}

std::optional<std::vector<std::string>> PVUserHandler::getKUIDsList() {
  return kuidsFrom(appItem(kUserIdsKey));
}

// Tells apart what getKUIDsList merges: an item that does not exist gives an empty list, while one
// that is unreadable or malformed gives an absent result.
std::optional<std::vector<std::string>> PVUserHandler::signedInKUIDs() {
  const auto stored = appItem(kUserIdsKey);
  if (stored) return kuidsFrom(stored);
  if (isUnreadableNow(stored, kUserIdsKey)) return std::nullopt;
  return std::vector<std::string>{};
}

// Duplicates are dropped and the first place is kept: A, B, A is stored as A, B. Callers can
// therefore append an id without checking. If archiving fails, the stored list stays as it was.
void PVUserHandler::storeKUIDsList(const std::vector<std::string>& list) {
  platform::PropertyValue::Array ids;
  for (const auto& id : list) {
    if (std::find(ids.begin(), ids.end(), platform::PropertyValue(id)) == ids.end()) ids.emplace_back(id);
  }
  if (ids.empty()) {
    setAppItem(std::nullopt, kUserIdsKey);
    return;
  }
  if (const auto data = archived(ids)) setAppItem(*data, kUserIdsKey);
}

// The result has one entry for each id, in list order, so a record that cannot be loaded does not
// make its account disappear.
std::optional<std::vector<std::shared_ptr<PVUser>>> PVUserHandler::getAllSavedUsers() const {
  const auto ids = getKUIDsList();
  if (!ids) return std::nullopt;
  std::vector<std::shared_ptr<PVUser>> users;
  users.reserve(ids->size());
  for (const auto& id : *ids) {
    auto user = getUser(id);
    // The substitute holds the kuid and default values and is not saved here. Calling save() on it
    // would write those defaults as the account's record.
    users.push_back(user ? std::move(user) : std::make_shared<PVUser>(id));
  }
  return users;
}

// Checks both places an account can be found in: the list in the app group, and the single id in
// the default service, which migrateKeychainData starts from.
bool PVUserHandler::accountsCannotBeReadNow() {
  if (isUnreadableNow(appItem(kUserIdsKey), kUserIdsKey)) return true;
  return !KVKeyChainWrapper::dataForKey(kLegacyUserIdKey) && !KVKeyChainWrapper::isMissing(kLegacyUserIdKey);
}

// False means that the id was missing or that a list could not be read, and in both cases nothing
// has been written yet. The first block of writes fills the items of the account signed in last,
// the second the items kept for each account, and then the shared list and map are extended.
bool PVUserHandler::setUserDataInKeyChain(const StorageHelper& user, const platform::Data& accessTokenDict) {
  if (!user.kuid) return false;
  const std::string& kuid = *user.kuid;
  const PVConfiguration config = configuration();
  const auto storedIds = appItem(kUserIdsKey);
  const auto storedDetails = appItem(kUserDetailsKey);
  // Must stay ahead of the first write: below, a list that did not load is replaced by an empty
  // one, which would drop the other accounts.
  if (isUnreadableNow(storedIds, kUserIdsKey) || isUnreadableNow(storedDetails, kUserDetailsKey))
    return false;

  // Removed first so that an account without a public key does not keep the one of the account
  // before it.
  KVKeyChainWrapper::removeItemForKey("oauth_public_key");
  KVKeyChainWrapper::setString(user.oauthPublicKey, "oauth_public_key");
  KVKeyChainWrapper::setString(user.baseURL, kLegacyBaseURLKey);
  KVKeyChainWrapper::setString(user.dclLocation, "location");
  KVKeyChainWrapper::setString(user.clientSecret, "client_secret");
  setAppText(config.oauthClientID(), "client_id");
  KVKeyChainWrapper::setData(user.xLocationMeta, "X-Location-Meta");
  KVKeyChainWrapper::setString(user.displayName, kLegacyDisplayNameKey);
  KVKeyChainWrapper::setString(user.userEmail, kLegacyEmailKey);
  const std::string fullName = user.firstName.value_or("") + " " + user.lastName.value_or("");
  KVKeyChainWrapper::setString(fullName, "Full_Name");
  KVKeyChainWrapper::removeItemForKey(kLegacyUserIdKey);
  KVKeyChainWrapper::setString(kuid, kLegacyUserIdKey);

  // These keys contain the kuid, so the tokens of several accounts exist side by side, unlike the
  // items above, which the next sign-in overwrites.
  setAppText(user.clientSecret, AccountKeychainItems::perAccountKey(config, kuid, "client_secret"));
  setAppText(user.refreshToken, AccountKeychainItems::perAccountKey(config, kuid, "refresh_token"));
  setAppItem(accessTokenDict, AccountKeychainItems::perAccountKey(config, kuid, "access_token_dictionary"));
  setAppText(kuid, kCurrentUserKey);

  // An empty start is right here for a missing or malformed list; the temporarily unreadable one
  // was ruled out above. Signing in again with a known account adds its id a second time, and
  // storeKUIDsList removes it.
  auto ids = kuidsFrom(storedIds).value_or(std::vector<std::string>{});
  ids.push_back(kuid);
  storeKUIDsList(ids);

  auto details = userDetailsFrom(storedDetails).value_or(platform::PropertyValue::Dictionary{});
  // The order is display name, email, an empty text, full name. Signing in again replaces the
  // account's whole entry, including a photo that updateUserDetails put there.
  details[kuid] =
      platform::PropertyValue::Array{textOrNull(user.displayName), textOrNull(user.userEmail), "", fullName};
  if (const auto data = archived(details)) setAppItem(*data, kUserDetailsKey);

  setAppText(user.dclLocation, "KeyvantSSO_" + kuid + "_dcl_location");
  setAppItem(user.xLocationMeta, "KeyvantSSO_" + kuid + "_dcl_meta");
  return true;
}

// Refreshes the summary from the stored record, so save the record before calling this. It changes
// an existing entry only; setUserDataInKeyChain is what creates one.
void PVUserHandler::updateUserDetails(const std::string& kuid, const std::optional<platform::Data>& imageData) {
  const auto user = getUser(kuid);
  if (!user) return;
  auto details = userDetails();
  // One entry of another shape, even of a different account, stops the update, and the stored map
  // remains untouched.
  if (!details || !std::all_of(details->begin(), details->end(),
                               [](const auto& entry) { return entry.second.arrayValue() != nullptr; })) {
    return;
  }
  const auto entry = details->find(user->kuid);
  if (entry == details->end()) return;

  platform::PropertyValue::Array summary;
  summary.emplace_back(user->profile && user->profile->displayName ? *user->profile->displayName : kUnknown);
  summary.emplace_back(user->userEmail.value_or(kUnknown));
  if (imageData) summary.emplace_back(*imageData);
  summary.emplace_back(user->profile ? user->profile->fullName() : kUnknown);
  // The iterator points into details, so this changes the map that is archived next, with the
  // other accounts' entries carried over.
  entry->second = std::move(summary);
  if (const auto data = archived(*details)) setAppItem(*data, kUserDetailsKey);
}

// Loads the record, lets the reply change it and saves it in one go. A reply without an entry, or
// an account without a readable record, leaves the keychain record as it is.
void PVUserHandler::setLaunchSyncData(const std::string& kuid, const nlohmann::json& jsonDict) {
  const auto* entry = LaunchSyncReply::firstEntry(jsonDict);
  if (entry == nullptr) return;
  const auto user = getUser(kuid);
  if (!user) return;
  LaunchSyncReply::apply(*entry, *user, configuration(), this);
  user->save();
}

void PVUserHandler::setLaunchSyncDataToCurrentUser(const nlohmann::json& jsonDict) {
  if (LaunchSyncReply::firstEntry(jsonDict) == nullptr) return;
  // Only the kuid of this object is used: setLaunchSyncData loads its own copy and saves that. The
  // object cached by getCurrentUser therefore shows the new data after the next getCurrentUser
  // call.
  if (const auto user = getCurrentUser()) setLaunchSyncData(user->kuid, jsonDict);
}

// Builds a record from the single-account items and returns it, or null when there is nothing to
// do.
std::shared_ptr<PVUser> PVUserHandler::migrateKeychainData() {
  const auto kuid = KVKeyChainWrapper::stringForKey(kLegacyUserIdKey);
  // Sign-in writes the same id item, so its presence alone does not call for a migration; an
  // account that already has a readable record is left alone.
  if (!kuid || getUser(*kuid)) return nullptr;
  const auto storedIds = appItem(kUserIdsKey);
  // Returns before anything is changed, so the id item is still there and a later call can try
  // again.
  if (isUnreadableNow(storedIds, kUserIdsKey)) return nullptr;

  auto user = std::make_shared<PVUser>(*kuid);
  user->profile = std::make_shared<PVProfile>();
  user->baseURL = KVKeyChainWrapper::stringForKey(kLegacyBaseURLKey);
  user->profile->displayName = KVKeyChainWrapper::stringForKey(kLegacyDisplayNameKey);
  user->userEmail = KVKeyChainWrapper::stringForKey(kLegacyEmailKey);
  const auto deviceToken = KVKeyChainWrapper::stringForKey(kLegacyDeviceTokenKey);
  user->APNSToken = deviceToken;
  const bool setUp = std::any_of(std::begin(kLegacySetupFlags), std::end(kLegacySetupFlags),
                                 [](const char* key) { return KVKeyChainWrapper::boolForKey(key); });
  user->skippedBasicPromotion = setUp;
  user->skippedSecondaryPromotion = setUp;
  user->save();

  // The token is handed on only when an app state is registered; the record keeps it as APNSToken
  // either way.
  if (const auto state = UtilityState::registered(); state && deviceToken) state->setDeviceToken(deviceToken);
  // Without this item a further call ends at the first check, so the migration does not repeat.
  // The values taken from the other items are already in the record.
  KVKeyChainWrapper::removeItemForKey(kLegacyUserIdKey);
  auto ids = kuidsFrom(storedIds).value_or(std::vector<std::string>{});
  if (std::find(ids.begin(), ids.end(), *kuid) == ids.end()) ids.push_back(*kuid);
  storeKUIDsList(ids);
  return user;
}

}  // namespace keyvant
