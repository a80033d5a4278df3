/*
 * Reads and writes each user's search settings in the standard user defaults. A public method
 * builds its key with keyFor and mostly goes through a few helpers: service lists and the default
 * service are enciphered on the way in and deciphered on the way out, while flags, times and the
 * edition are stored plain. Reading is not always passive: a short ordered or supported list
 * starts a download, some flags write false back, and the completion flags open the data store
 * first.
 */
#include "search_ui/UserPrefManager.h"

#include <algorithm>

#include "platform/crypto/Digest.h"
#include "platform/crypto/Hex.h"
#include "platform/foundation/UserDefaults.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Utils/EncryptionHelper.h"
#include "search_ui/WidgetData/WidgetDataDownloader.h"

namespace searchkit {
namespace {

// These texts are part of the stored keys, so changing one makes the values saved under it
// unreachable. No other prefix may begin with either completion prefix, because
// forgetCompletedDownloadsOfEveryUser picks keys by prefix alone.
constexpr const char* kAppSupportedServicesPrefix = "AppSupportedServices";
constexpr const char* kServiceOrderPrefix = "ServiceOrder_";
constexpr const char* kRemovedServicePrefix = "RemovedService_";
constexpr const char* kUserAccessableServicesPrefix = "UserAccessableServices_";
constexpr const char* kPullToRefreshEnabledPrefix = "PullToRefreshEnabled_";
constexpr const char* kShouldForceSyncWidgetPrefix = "ShouldForceSyncWidget_";
constexpr const char* kVaultoEditionPrefix = "VaultoEdition_";
constexpr const char* kResultHighlightingEnabledPrefix = "ResultHighlightingEnabled_";
constexpr const char* kDefaultUserServicePrefix = "DefaultUserService_";
constexpr const char* kAllServices = "all";
constexpr const char* kWidgetDataDownloadCompletedPrefix = "IsWidgetDataDownloadCompleted_";
constexpr const char* kWidgetDataSyncInProgressPrefix = "IsWidgetDataSyncInProgress_";
constexpr const char* kLastWidgetDataSyncTimePrefix = "LastWidgetDataSyncTime_";
constexpr const char* kLastContactsSyncTimePrefix = "LastContactsSyncTime_";
constexpr const char* kContactsDataSyncCompletedPrefix = "IsContactsDataSyncCompleted_";
constexpr const char* kContactsDataSyncInProgressPrefix = "IsContactsDataSyncInProgress_";
// Not escaped when a list is joined, so a service name must not contain it: the single entry "a,b"
// would read back as two entries.
constexpr char kListSeparator = ',';

// The prefix, then the MD5 digest of the decimal user id in lower-case hexadecimal.
std::string keyFor(const std::string& prefix, std::int64_t kuid) {
  // The same id must give the same text on every call, or stored settings are no longer found.
  // Without a digest the key is the prefix alone, with nothing of the user in it.
  const auto digest = platform::crypto::Digest::md5(platform::dataFromString(std::to_string(kuid)));
  return prefix + (digest ? platform::crypto::Hex::encode(*digest) : std::string());
}

std::string joined(const std::vector<std::string>& entries) {
  std::string text;
  for (const auto& entry : entries) {
    // Tests the text and not the position, so empty entries at the front leave no trace: "" and
    // "a" give "a", while "a", "" and "b" give "a,,b".
    if (!text.empty()) text += kListSeparator;
    text += entry;
  }
  return text;
}

// Every piece between separators, empty ones included: the empty text is one empty entry.
std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> pieces;
  std::string::size_type start = 0;
  for (auto separator = text.find(kListSeparator); separator != std::string::npos;
       separator = text.find(kListSeparator, start)) {
    pieces.push_back(text.substr(start, separator - start));
    start = separator + 1;
  }
  // The tail after the last separator. For "a," start is 2, the length of the text, where substr
  // is still valid and gives an empty last piece.
  pieces.push_back(text.substr(start));
  return pieces;
}

// Every write in this file passes here and is followed by synchronize; removals call the defaults
// directly.
void store(platform::PropertyValue value, const std::string& key) {
  auto& defaults = platform::UserDefaults::standard();
  defaults.set(std::move(value), key);
  defaults.synchronize();
}

// The stored Boolean; false, also when nothing is stored, is written back.
bool flagWritingBackFalse(const std::string& key) {
  // Only a false answer writes. Afterwards the key exists, so its presence does not show that a
  // setter ever ran.
  if (platform::UserDefaults::standard().boolForKey(key)) return true;
  store(platform::PropertyValue(false), key);
  return false;
}

// A completion flag vouches for rows of the store, so the store's file is checked before the flag
// is believed: a damaged file, set aside as the store opens, takes the flags with it.
bool storeFilledFlag(const std::string& key) {
  // Called for its effect, as the result is unused. Read before this call, a flag could still
  // answer true for rows that are lost as the store opens.
  KeloSearchKit::sharedInstance()->coreDataStack();
  return flagWritingBackFalse(key);
}

// A stored list, deciphered and split; absent when nothing is stored.
std::optional<std::vector<std::string>> storedList(const std::string& key) {
  const auto stored = platform::UserDefaults::standard().stringForKey(key);
  // Absent and empty stay apart: nothing stored gives nullopt, while text that deciphers to
  // nothing gives a list of one empty entry.
  if (!stored) return std::nullopt;
  return split(EncryptionHelper::decrypt(*stored));
}

void storeList(const std::vector<std::string>& services, const std::string& key) {
  store(platform::PropertyValue(EncryptionHelper::encrypt(joined(services))), key);
}

// A list too short to search by starts a forced download (see fetchForShortList).
std::optional<std::vector<std::string>> listDownloadingWhenShort(const std::string& key) {
  auto list = storedList(key);
  // The limit is 1 and not 0 because split gives at least one entry, even for a list stored empty;
  // a list of just "all" counts as short too. An absent list starts nothing. The list was read
  // before the fetch, so the caller still gets the short one.
  if (list && list->size() <= 1) WidgetDataDownloader::fetchForShortList();
  return list;
}

// True when nothing is stored, else the stored Boolean.
bool flagTrueUntilSet(const std::string& key) {
  const auto& defaults = platform::UserDefaults::standard();
  // Presence is tested first because boolForKey answers false for a missing key too, which would
  // turn the default into false.
  return !defaults.object(key) || defaults.boolForKey(key);
}

}  // namespace

const std::vector<std::string>& UserPrefManager::allKeys() {
  // Built once, at the first call, and kept for the life of the program, so the returned reference
  // stays valid. A new setting joins the clearing only when its prefix is added here.
  static const std::vector<std::string> prefixes = {
      kRemovedServicePrefix,     kServiceOrderPrefix,      kDefaultUserServicePrefix,     kUserAccessableServicesPrefix,
      kPullToRefreshEnabledPrefix, kResultHighlightingEnabledPrefix, kLastWidgetDataSyncTimePrefix, kWidgetDataSyncInProgressPrefix,
      kContactsDataSyncInProgressPrefix, kContactsDataSyncCompletedPrefix, kWidgetDataDownloadCompletedPrefix,
      "SearchSDK_Font_",         kLastContactsSyncTimePrefix, "IsScopeEnhancementDone_",   kVaultoEditionPrefix,
      kAppSupportedServicesPrefix};
  return prefixes;
}

std::string UserPrefManager::preferenceKey(const std::string& prefix, std::int64_t currentUserKuid) {
  return keyFor(prefix, currentUserKuid);
}

void UserPrefManager::clearDataSyncStatus(std::int64_t currentUserKuid) {
  auto& defaults = platform::UserDefaults::standard();
  for (const auto* prefix : {kLastWidgetDataSyncTimePrefix, kWidgetDataSyncInProgressPrefix,
                             kContactsDataSyncCompletedPrefix, kContactsDataSyncInProgressPrefix}) {
    defaults.removeObject(keyFor(prefix, currentUserKuid));
  }
}

void UserPrefManager::forgetCompletedDownloadsOfEveryUser() {
  auto& defaults = platform::UserDefaults::standard();
  for (const auto& [key, value] : defaults.dictionaryRepresentation()) {
    // A key holds a digest and not the id itself, so the prefix is matched instead; that reaches
    // users whose ids are not at hand.
    if (key.starts_with(kWidgetDataDownloadCompletedPrefix) ||
        key.starts_with(kContactsDataSyncCompletedPrefix)) {
      defaults.removeObject(key);
    }
  }
}

std::optional<std::vector<std::string>> UserPrefManager::getAppSupportedServiceListForUser(
    std::int64_t currentUserKuid) {
  return listDownloadingWhenShort(keyFor(kAppSupportedServicesPrefix, currentUserKuid));
}

std::optional<std::vector<std::string>> UserPrefManager::getOrderedServiceListForUser(std::int64_t currentUserKuid) {
  return listDownloadingWhenShort(keyFor(kServiceOrderPrefix, currentUserKuid));
}

std::optional<std::vector<std::string>> UserPrefManager::storedOrderedServiceListForUser(
    std::int64_t currentUserKuid) {
  return storedList(keyFor(kServiceOrderPrefix, currentUserKuid));
}

void UserPrefManager::setOrderedServiceListForUser(const std::vector<std::string>& services,
                                                   std::int64_t currentUserKuid) {
  storeList(services, keyFor(kServiceOrderPrefix, currentUserKuid));
}

std::vector<std::string> UserPrefManager::getUserServiceList(std::int64_t currentUserKuid) {
  // A stored list of only "all" has one entry, so it starts a fetch and still yields an empty
  // result here. An absent list yields the same without a fetch.
  auto services = getOrderedServiceListForUser(currentUserKuid).value_or(std::vector<std::string>());
  std::erase(services, std::string(kAllServices));
  return services;
}

std::optional<std::vector<std::string>> UserPrefManager::getRemovedServiceListForUser(
    std::int64_t currentUserKuid) {
  // Read without the short-list rule, since having one removed service is an ordinary state and no
  // sign of a missing download.
  return storedList(keyFor(kRemovedServicePrefix, currentUserKuid));
}

void UserPrefManager::setRemovedServiceListForUser(const std::vector<std::string>& services,
                                                   std::int64_t currentUserKuid) {
  storeList(services, keyFor(kRemovedServicePrefix, currentUserKuid));
}

void UserPrefManager::setUserAccessableServiceList(const std::vector<std::string>& services,
                                                   std::int64_t currentUserKuid) {
  storeList(services, keyFor(kUserAccessableServicesPrefix, currentUserKuid));
}

std::optional<std::string> UserPrefManager::storedDefaultServiceForUser(std::int64_t currentUserKuid) {
  const auto stored =
      platform::UserDefaults::standard().stringForKey(keyFor(kDefaultUserServicePrefix, currentUserKuid));
  if (!stored) return std::nullopt;
  return EncryptionHelper::decrypt(*stored);
}

std::string UserPrefManager::getDefaultServiceForUser(std::int64_t currentUserKuid) {
  const auto stored = storedDefaultServiceForUser(currentUserKuid);
  if (!stored) return kAllServices;
  const auto& service = *stored;
  const auto ordered = getOrderedServiceListForUser(currentUserKuid);
  // A default that left the order is passed over, not erased: with "mail" stored and the order
  // "all", "chat" the answer is "all", and once "mail" is back in the order it is the default
  // again. Reading the order can also start a download.
  if (!ordered || std::find(ordered->begin(), ordered->end(), service) == ordered->end()) return kAllServices;
  return service;
}

void UserPrefManager::setDefaultServiceForUser(const std::string& serviceName, std::int64_t currentUserKuid) {
  store(platform::PropertyValue(EncryptionHelper::encrypt(serviceName)),
        keyFor(kDefaultUserServicePrefix, currentUserKuid));
}

void UserPrefManager::setAppSupportedServiceListForUser(const std::vector<std::string>& services,
                                                        std::int64_t currentUserKuid) {
  storeList(services, keyFor(kAppSupportedServicesPrefix, currentUserKuid));
}

bool UserPrefManager::isResultHighlightingEnabled(std::int64_t currentUserKuid) {
  return flagTrueUntilSet(keyFor(kResultHighlightingEnabledPrefix, currentUserKuid));
}

void UserPrefManager::setResultHighlightingEnabled(bool isEnabled, std::int64_t currentUserKuid) {
  store(platform::PropertyValue(isEnabled), keyFor(kResultHighlightingEnabledPrefix, currentUserKuid));
}

bool UserPrefManager::isPullToRefreshEnabled(std::int64_t currentUserKuid) {
  return flagTrueUntilSet(keyFor(kPullToRefreshEnabledPrefix, currentUserKuid));
}

void UserPrefManager::setPullToRefreshEnabled(bool isEnabled, std::int64_t currentUserKuid) {
  store(platform::PropertyValue(isEnabled), keyFor(kPullToRefreshEnabledPrefix, currentUserKuid));
}

void UserPrefManager::setWidgetForceSync(bool status, std::int64_t currentUserKuid) {
  store(platform::PropertyValue(status), keyFor(kShouldForceSyncWidgetPrefix, currentUserKuid));
}

std::optional<searchclient::VaultoEdition> UserPrefManager::getVaultoEdition(std::int64_t currentUserKuid) {
  const auto stored = platform::UserDefaults::standard().stringForKey(keyFor(kVaultoEditionPrefix, currentUserKuid));
  // An empty optional is unequal to any text, so a missing value ends as nullopt like an unknown
  // one. The texts are the enum's numbers as written by set, so they match only while enterprise
  // is 0 and team is 1.
  if (stored == "0") return searchclient::VaultoEdition::enterprise;
  if (stored == "1") return searchclient::VaultoEdition::team;
  return std::nullopt;
}

void UserPrefManager::set(searchclient::VaultoEdition vaultoEdition, std::int64_t currentUserKuid) {
  store(platform::PropertyValue(std::to_string(static_cast<int>(vaultoEdition))),
        keyFor(kVaultoEditionPrefix, currentUserKuid));
}

bool UserPrefManager::isWidgetDataDownloadCompleted(std::int64_t currentUserKuid) {
  return storeFilledFlag(keyFor(kWidgetDataDownloadCompletedPrefix, currentUserKuid));
}

void UserPrefManager::setWidgetDataDownloadCompleted(std::int64_t currentUserKuid) {
  // Call this once the rows are in the store, since later reads take the flag as proof of them. No
  // setter stores false; the flag is withdrawn by removing its key.
  store(platform::PropertyValue(true), keyFor(kWidgetDataDownloadCompletedPrefix, currentUserKuid));
}

bool UserPrefManager::isContactsDataSyncCompleted(std::int64_t currentUserKuid) {
  // Unlike the widget flag, this one is also removed by clearDataSyncStatus, so false does not
  // prove that the contacts were never synced.
  return storeFilledFlag(keyFor(kContactsDataSyncCompletedPrefix, currentUserKuid));
}

void UserPrefManager::setContactsDataSyncCompleted(std::int64_t currentUserKuid) {
  store(platform::PropertyValue(true), keyFor(kContactsDataSyncCompletedPrefix, currentUserKuid));
}

bool UserPrefManager::isWidgetDataSyncInProgress(std::int64_t currentUserKuid) {
  // Does not open the store as the completion flags do, because it speaks of a running sync and
  // not of stored rows.
  return flagWritingBackFalse(keyFor(kWidgetDataSyncInProgressPrefix, currentUserKuid));
}

std::int64_t UserPrefManager::lastWidgetDataSyncTime(std::int64_t currentUserKuid) {
  // After clearDataSyncStatus this reads 0 again, so an age computed from it reaches back to 1970.
  return platform::UserDefaults::standard().integerForKey(keyFor(kLastWidgetDataSyncTimePrefix, currentUserKuid));
}

void UserPrefManager::setLastWidgetDataSyncTime(std::int64_t syncTime, std::int64_t currentUserKuid) {
  store(platform::PropertyValue(syncTime), keyFor(kLastWidgetDataSyncTimePrefix, currentUserKuid));
}

std::int64_t UserPrefManager::lastContactsSyncTime(std::int64_t currentUserKuid) {
  return platform::UserDefaults::standard().integerForKey(keyFor(kLastContactsSyncTimePrefix, currentUserKuid));
}

void UserPrefManager::setLastContactsSyncTime(std::int64_t syncTime, std::int64_t currentUserKuid) {
  // Stored as given, without conversion or a check that time moves forward, so the caller must
  // pass milliseconds.
  store(platform::PropertyValue(syncTime), keyFor(kLastContactsSyncTimePrefix, currentUserKuid));
}

}  // namespace searchkit
