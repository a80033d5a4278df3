/*
 * Stores small values in the keychain in two ways: the static operations keep one item per key,
 * while the shared store keeps a dictionary in memory and rewrites it whole into one item on each
 * change. Typed accessors on both sides convert to and from data and end in the same few data
 * operations. The store's public methods take its mutex and have the dictionary loaded before they
 * touch it. That mutex is not recursive, so the private helpers run under it and reach the
 * keychain through the static operations, which do not take it.
 */
#include "KAnalytics/common/KAKeyChainWrapper.h"

#include <memory>
#include <vector>

#include "KAnalytics/common/KADecimalText.h"
#include "KAnalytics/common/KAFileManager.h"
#include "KAnalytics/common/KASystemInfo.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/security/Keychain.h"
#include "platform/security/SecStatus.h"

namespace kanalytics {
namespace {

using platform::security::Keychain;
using platform::security::KeychainItem;
using platform::security::KeychainQuery;

std::mutex storeCreationMutex;
std::unique_ptr<KAKeyChainWrapper> sharedStore;

// Every static operation finds its item through this query, so a key has to be looked up with the
// same service and app group it was written with. An absent service means the default one.
KeychainQuery keychainItemQuery(const std::string& key, const std::optional<std::string>& service) {
  KeychainQuery query;
  query.itemClass = platform::security::ItemClass::genericPassword;
  query.service = service.value_or(KAKeyChainWrapper::kDefaultService);
  query.account = key;
  query.generic = platform::dataFromString(key);
  if (const auto group = KAFileManager::sharedInstance().extensionAppGroup(); !group.empty())
    query.accessGroup = group;
  return query;
}

std::optional<std::int64_t> keychainNumber(const std::optional<std::string>& text) {
  return text ? KADecimalText::parse(*text) : std::nullopt;
}

std::optional<std::string> keychainText(const std::optional<platform::Data>& data) {
  if (!data) return std::nullopt;
  return platform::stringFromData(*data);
}

// The item's data, absent when there is no such item; the outer one absent when the keychain
// cannot be read now (it cannot be opened, a lock), which says nothing about the item.
std::optional<std::optional<platform::Data>> storedItem(const std::string& key,
                                                        const std::optional<std::string>& service) {
  // The caller gets three answers: an absent outer value for a failed read, an absent inner one
  // for no item, and the data itself.
  auto query = keychainItemQuery(key, service);
  query.returnData = true;
  std::vector<KeychainItem> found;
  const auto status = Keychain::shared()->copyMatching(query, &found);
  if (status == platform::security::errSecItemNotFound)
    return std::make_optional(std::optional<platform::Data>());
  if (status != platform::security::errSecSuccess) return std::nullopt;
  return std::make_optional(found.empty() ? std::nullopt : found.front().valueData);
}

}  // namespace

std::optional<platform::Data> KAKeyChainWrapper::dataForKey(const std::string& key,
                                                            const std::optional<std::string>& service) {
  if (key.empty()) return std::nullopt;
  // Flattens the two levels: here a missing item and an unreadable keychain look the same. Code
  // that must tell them apart, as loaded() does, calls storedItem directly.
  return storedItem(key, service).value_or(std::nullopt);
}

bool KAKeyChainWrapper::setData(const std::optional<platform::Data>& data, const std::string& forKey,
                                const std::optional<std::string>& service) {
  if (forKey.empty()) return false;
  const auto query = keychainItemQuery(forKey, service);
  // This lookup asks for no data; its status alone decides between adding and updating, because
  // the keychain refuses to add a duplicate or to update an item that is not there.
  const auto status = Keychain::shared()->copyMatching(query);
  if (status == platform::security::errSecItemNotFound) {
    KeychainItem item;
    // Copies the attributes that a query and an item have in common, so that the same query finds
    // the new item later.
    static_cast<platform::security::KeychainAttributes&>(item) = query;
    // Lets the item be read while the device is locked, once it has been unlocked after a restart.
    item.accessible = platform::security::Accessibility::afterFirstUnlock;
    item.valueData = data;
    return Keychain::shared()->add(item) == platform::security::errSecSuccess;
  }
  // Neither found nor missing means the keychain could not answer, so nothing is changed.
  if (status != platform::security::errSecSuccess) return false;
  if (!data) return removeItemForKey(forKey, service);
  KeychainItem change;
  change.valueData = data;
  return Keychain::shared()->update(query, change) == platform::security::errSecSuccess;
}

std::optional<std::string> KAKeyChainWrapper::stringForKey(const std::string& key) {
  return keychainText(dataForKey(key));
}

bool KAKeyChainWrapper::setString(const std::string& value, const std::string& forKey) {
  return setData(platform::dataFromString(value), forKey);
}

std::optional<std::int64_t> KAKeyChainWrapper::numberForKey(const std::string& key) {
  return keychainNumber(stringForKey(key));
}

bool KAKeyChainWrapper::setNumber(std::int64_t value, const std::string& forKey) {
  return setString(std::to_string(value), forKey);
}

// An absent item compares unequal to "True" and so reads as false, as does text in another case,
// such as "true".
bool KAKeyChainWrapper::boolForKey(const std::string& key) { return stringForKey(key) == "True"; }

bool KAKeyChainWrapper::setBool(bool value, const std::string& forKey) {
  return setString(value ? "True" : "False", forKey);
}

bool KAKeyChainWrapper::removeItemForKey(const std::string& key, const std::optional<std::string>& service) {
  if (key.empty()) return false;
  const auto status = Keychain::shared()->remove(keychainItemQuery(key, service));
  // A missing item counts as success, so removing the same key twice gives true both times.
  return status == platform::security::errSecSuccess || status == platform::security::errSecItemNotFound;
}

KAKeyChainWrapper& KAKeyChainWrapper::keyChainStore() {
  // Held while the store is constructed, which takes the store's own mutex inside it. Code holding
  // a store's mutex must therefore not call keyChainStore().
  std::lock_guard lock(storeCreationMutex);
  if (!sharedStore) sharedStore = std::make_unique<KAKeyChainWrapper>();
  return *sharedStore;
}

// The store is destroyed here, so a reference obtained earlier must not be used afterwards.
void KAKeyChainWrapper::resetKeyChainStore() {
  std::lock_guard lock(storeCreationMutex);
  sharedStore.reset();
}

KAKeyChainWrapper::KAKeyChainWrapper() {
  std::lock_guard lock(mutex_);
  // The result can be ignored: after a failed load loaded_ stays false and the next store
  // operation tries again.
  loaded();
}

bool KAKeyChainWrapper::loaded() const {
  if (loaded_) return true;
  // Runs before the read below, so that an item moved over from the older service is the one that
  // gets loaded.
  migrateInfServiceData();
  const auto stored = storedItem(kStoreItem, std::nullopt);
  // Taken for a missing one, an item that cannot be read now would be written over.
  if (!stored) return false;
  const auto items =
      *stored ? platform::KeyedUnarchiver::unarchive(**stored, platform::PropertyValue::Type::dictionary)
              : std::nullopt;
  // Without a dictionary, because the item is missing or does not unarchive to one, the contents
  // are gathered from the single items instead.
  if (items) {
    itemsToUpdate_ = *items->dictionaryValue();
  } else if (!migrateAllItems()) {
    return false;
  }
  // Set only after one of the two sources has filled the dictionary; any earlier return leaves the
  // next call to start over.
  loaded_ = true;
  return true;
}

// Moves the store item from the service named after the bundle, "a.b.analytic" for the bundle
// "a.b", to the default service. Once the old item is gone, later calls return at the first check.
void KAKeyChainWrapper::migrateInfServiceData() const {
  const auto oldService = KASystemInfo::getBundleID() + ".analytic";
  const auto items = dataForKey(kStoreItem, oldService);
  if (!items) return;
  // The old item goes only once the new one holds its items.
  if (setData(items, kStoreItem)) removeItemForKey(kStoreItem, oldService);
}

// Collects the single items of the default service into the dictionary, keyed by account. If
// writing the combined item fails, the result is still true: the values are used from memory and
// the single items stay in the keychain.
bool KAKeyChainWrapper::migrateAllItems() const {
  KeychainQuery query;
  query.itemClass = platform::security::ItemClass::genericPassword;
  query.service = kDefaultService;
  query.matchLimit = platform::security::MatchLimit::all;
  query.returnAttributes = true;
  query.returnData = true;
  std::vector<KeychainItem> found;
  const auto status = Keychain::shared()->copyMatching(query, &found);
  if (status != platform::security::errSecSuccess && status != platform::security::errSecItemNotFound)
    return false;
  // The store's own item lies under the same service. Left in the list, it would be nested inside
  // itself and then removed by the loop below. An item without an account has no key to be stored
  // under.
  std::erase_if(found, [](const KeychainItem& item) { return !item.account || *item.account == kStoreItem; });
  for (const auto& item : found) {
    if (item.valueData) itemsToUpdate_[*item.account] = *item.valueData;
  }
  // The older items go only once the store holds them.
  if (!writeItems()) return true;
  for (const auto& item : found) {
    Keychain::shared()->remove(
        KeychainQuery(static_cast<const platform::security::KeychainAttributes&>(item)));
  }
  return true;
}

// False when the dictionary cannot be archived or the keychain refuses the write; the dictionary
// in memory is left as it is either way.
bool KAKeyChainWrapper::writeItems() const {
  const auto data = platform::KeyedArchiver::archivedData(itemsToUpdate_);
  return data && setData(*data, kStoreItem);
}

std::optional<platform::Data> KAKeyChainWrapper::storeDataForKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  if (!loaded()) return std::nullopt;
  const auto found = itemsToUpdate_.find(key);
  // Only data entries count. An entry of another type reads as absent.
  if (found == itemsToUpdate_.end() || !found->second.dataValue()) return std::nullopt;
  return *found->second.dataValue();
}

void KAKeyChainWrapper::storeSetData(const std::optional<platform::Data>& data, const std::string& forKey) {
  if (forKey.empty()) return;
  std::lock_guard lock(mutex_);
  if (!loaded()) return;
  if (data) {
    itemsToUpdate_[forKey] = *data;
  } else {
    itemsToUpdate_.erase(forKey);
  }
  // The result is not passed on. After a failed write the change remains in memory, and the next
  // write that succeeds includes it, since each one holds the whole dictionary.
  writeItems();
}

std::optional<std::string> KAKeyChainWrapper::storeStringForKey(const std::string& key) const {
  return keychainText(storeDataForKey(key));
}

void KAKeyChainWrapper::storeSetString(const std::string& value, const std::string& forKey) {
  storeSetData(platform::dataFromString(value), forKey);
}

// Goes from data to text to number, and a step that yields nothing makes the result absent.
std::optional<std::int64_t> KAKeyChainWrapper::storeNumberForKey(const std::string& key) const {
  return keychainNumber(storeStringForKey(key));
}

void KAKeyChainWrapper::storeSetNumber(std::int64_t value, const std::string& forKey) {
  storeSetString(std::to_string(value), forKey);
}

bool KAKeyChainWrapper::storeBoolForKey(const std::string& key) const {
  return storeStringForKey(key) == "True";
}

void KAKeyChainWrapper::storeSetBool(bool value, const std::string& forKey) {
  storeSetString(value ? "True" : "False", forKey);
}

std::optional<platform::PropertyValue::Dictionary> KAKeyChainWrapper::storeDictionaryForKey(
    const std::string& key) const {
  const auto data = storeDataForKey(key);
  if (!data) return std::nullopt;
  // The dictionary was archived to data of its own, inside the store's archive, so it is unpacked
  // a second time here.
  const auto value = platform::KeyedUnarchiver::unarchive(*data, platform::PropertyValue::Type::dictionary);
  if (!value) return std::nullopt;
  return *value->dictionaryValue();
}

void KAKeyChainWrapper::storeSetDictionary(const platform::PropertyValue::Dictionary& value,
                                           const std::string& forKey) {
  // Archived to data first because the store reads back nothing else. A dictionary that cannot be
  // archived leaves the key's earlier value in place.
  if (const auto data = platform::KeyedArchiver::archivedData(value)) storeSetData(*data, forKey);
}

void KAKeyChainWrapper::storeRemoveItemForKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  // loaded() has to come first, since before it the dictionary may be empty. The keychain is
  // written only when an entry was really erased.
  if (loaded() && itemsToUpdate_.erase(key) > 0) writeItems();
}

void KAKeyChainWrapper::removeAllItems() {
  std::lock_guard lock(mutex_);
  // Nothing of what is stored is kept: there is nothing to load first.
  itemsToUpdate_.clear();
  // Marked as loaded so that the next use does not read back an old item if the write below fails.
  loaded_ = true;
  writeItems();
}

}  // namespace kanalytics
