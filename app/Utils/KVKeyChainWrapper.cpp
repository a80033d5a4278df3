/*
 * Reads, writes and removes small secrets as generic password items of the platform keychain. The
 * single-value class methods build their address through one helper, so a write and a later read
 * with the same key, service and group meet at one item. Text and booleans are layers over the
 * byte calls. Store puts a map of pending writes in front of the same class calls: its reads look
 * there first, and a value set on it reaches the keychain only with synchronize().
 */
#include "app/Utils/KVKeyChainWrapper.h"

#include <mutex>
#include <sstream>

#include "app/Utils/UTF8Text.h"
#include "platform/crypto/Hex.h"
#include "platform/security/Keychain.h"

namespace keyvant {
namespace {

namespace sec = platform::security;

constexpr const char* kInitialDefaultService = "com.kelo.iamlogin";
// Stored text, not just a label: with another spelling here, values already in the keychain as
// "True" would read as false.
constexpr const char* kTrueText = "True";
constexpr const char* kFalseText = "False";

struct DefaultService {
  std::mutex mutex;
  std::string service = kInitialDefaultService;
};

DefaultService& defaultServiceSlot() {
  static DefaultService slot;
  return slot;
}

// An empty text still counts as a given service; only an absent one falls back to the default,
// read anew at each call.
std::string resolvedService(const KVKeyChainWrapper::Service& service) {
  return service ? *service : KVKeyChainWrapper::defaultService();
}

// The attributes that address one value: the key is both the account and the generic attribute.
sec::KeychainAttributes itemAttributes(const std::string& key, const KVKeyChainWrapper::Service& service,
                                       const KVKeyChainWrapper::AccessGroup& accessGroup) {
  sec::KeychainAttributes attributes;
  attributes.itemClass = sec::ItemClass::genericPassword;
  attributes.service = resolvedService(service);
  attributes.generic = platform::dataFromString(key);
  attributes.account = key;
  attributes.accessGroup = accessGroup;
  return attributes;
}

}  // namespace

std::string KVKeyChainWrapper::defaultService() {
  auto& slot = defaultServiceSlot();
  std::lock_guard lock(slot.mutex);
  return slot.service;
}

void KVKeyChainWrapper::setDefaultService(std::string service) {
  auto& slot = defaultServiceSlot();
  std::lock_guard lock(slot.mutex);
  slot.service = std::move(service);
}

void KVKeyChainWrapper::reset() { setDefaultService(kInitialDefaultService); }

KVKeyChainWrapper::Store KVKeyChainWrapper::keyChainStore() { return Store(); }

// Asks for one item with its bytes. No match and a failed search both come back as absent;
// isMissing tells them apart.
std::optional<platform::Data> KVKeyChainWrapper::dataForKey(const std::string& key, const Service& service,
                                                            const AccessGroup& accessGroup) {
  sec::KeychainQuery query(itemAttributes(key, service, accessGroup));
  query.returnData = true;
  query.matchLimit = sec::MatchLimit::one;
  std::vector<sec::KeychainItem> found;
  if (sec::Keychain::shared()->copyMatching(query, &found) != sec::errSecSuccess || found.empty()) {
    return std::nullopt;
  }
  return std::move(found.front().valueData);
}

// Searches without asking for the bytes, since only the status matters: errSecItemNotFound alone
// proves that there is no item.
bool KVKeyChainWrapper::isMissing(const std::string& key, const Service& service,
                                  const AccessGroup& accessGroup) {
  return sec::Keychain::shared()->copyMatching(
             sec::KeychainQuery(itemAttributes(key, service, accessGroup))) == sec::errSecItemNotFound;
}

// Looks the item up first, then adds or updates it. These are separate keychain calls, so a value
// worked out from the stored one belongs in modifyData instead.
bool KVKeyChainWrapper::setData(const std::optional<platform::Data>& value, const std::string& forKey,
                                const Service& service, const AccessGroup& accessGroup) {
  const auto keychain = sec::Keychain::shared();
  const sec::KeychainQuery lookup(itemAttributes(forKey, service, accessGroup));
  const sec::OSStatus status = keychain->copyMatching(lookup);
  if (status == sec::errSecItemNotFound) {
    if (!value) return true;
    sec::KeychainItem item;
    // Copies the lookup's class, service, account, generic attribute and group into the new item,
    // so that the same lookup finds it next time.
    static_cast<sec::KeychainAttributes&>(item) = lookup;
    // Readable once the phone has been unlocked after a restart, also while it is locked again.
    item.accessible = sec::Accessibility::afterFirstUnlock;
    item.valueData = *value;
    return keychain->add(item) == sec::errSecSuccess;
  }
  // The search failed for another reason, so whether an item exists is unknown and nothing is
  // written.
  if (status != sec::errSecSuccess) return false;
  if (!value) {
    removeItemForKey(forKey, service, accessGroup);
    return true;
  }
  // Only the value changes: an existing item keeps its accessibility.
  sec::KeychainItem change;
  change.valueData = *value;
  return keychain->update(lookup, change) == sec::errSecSuccess;
}

// The keychain does the read, the call of `change` and the write within one call. The
// accessibility passed is the one setData gives a new item.
bool KVKeyChainWrapper::modifyData(const std::string& forKey, const Service& service,
                                   const AccessGroup& accessGroup, const DataChange& change) {
  const sec::KeychainQuery lookup(itemAttributes(forKey, service, accessGroup));
  return sec::Keychain::shared()->modifyData(lookup, sec::Accessibility::afterFirstUnlock, change) ==
         sec::errSecSuccess;
}

std::optional<std::string> KVKeyChainWrapper::stringForKey(const std::string& key, const Service& service,
                                                           const AccessGroup& accessGroup) {
  const auto data = dataForKey(key, service, accessGroup);
  if (!data) return std::nullopt;
  return UTF8Text::fromData(*data);
}

bool KVKeyChainWrapper::setString(const std::optional<std::string>& value, const std::string& forKey,
                                  const Service& service, const AccessGroup& accessGroup) {
  // Checked here because setData takes an absent value as a request to remove the item.
  if (!value) return false;
  return setData(platform::dataFromString(*value), forKey, service, accessGroup);
}

bool KVKeyChainWrapper::boolForKey(const std::string& key, const Service& service,
                                   const AccessGroup& accessGroup) {
  // An absent text equals no word, so a missing item, "true" and "1" all read as false.
  return stringForKey(key, service, accessGroup) == kTrueText;
}

void KVKeyChainWrapper::setBool(bool value, const std::string& forKey, const Service& service,
                                const AccessGroup& accessGroup) {
  setData(platform::dataFromString(value ? kTrueText : kFalseText), forKey, service, accessGroup);
}

bool KVKeyChainWrapper::removeItemForKey(const std::string& key, const Service& service,
                                         const AccessGroup& accessGroup) {
  const sec::OSStatus status =
      sec::Keychain::shared()->remove(sec::KeychainQuery(itemAttributes(key, service, accessGroup)));
  return status == sec::errSecSuccess || status == sec::errSecItemNotFound;
}

std::optional<std::vector<sec::KeychainItem>> KVKeyChainWrapper::itemsForService(
    const Service& service, const AccessGroup& accessGroup) {
  sec::KeychainQuery query;
  // No account is set, so the query matches each key of the service rather than one.
  query.itemClass = sec::ItemClass::genericPassword;
  query.service = resolvedService(service);
  query.accessGroup = accessGroup;
  query.returnAttributes = true;
  query.returnData = true;
  query.matchLimit = sec::MatchLimit::all;
  std::vector<sec::KeychainItem> found;
  if (sec::Keychain::shared()->copyMatching(query, &found) != sec::errSecSuccess || found.empty()) {
    return std::nullopt;
  }
  return found;
}

// Takes one item class at a time, lists its items and removes them one by one. A class without
// items is passed over. Any other error ends the run with false, and what was removed before it
// stays removed.
bool KVKeyChainWrapper::removeAllItems() {
  const auto keychain = sec::Keychain::shared();
  for (const auto itemClass : {sec::ItemClass::genericPassword, sec::ItemClass::internetPassword,
                               sec::ItemClass::certificate, sec::ItemClass::key, sec::ItemClass::identity}) {
    sec::KeychainQuery query;
    query.itemClass = itemClass;
    query.returnAttributes = true;
    query.matchLimit = sec::MatchLimit::all;
    std::vector<sec::KeychainItem> found;
    const sec::OSStatus status = keychain->copyMatching(query, &found);
    if (status != sec::errSecSuccess && status != sec::errSecItemNotFound) return false;
    for (const auto& attributes : found) {
      sec::KeychainQuery deletion(static_cast<const sec::KeychainAttributes&>(attributes));
      deletion.itemClass = itemClass;
      const sec::OSStatus removed = keychain->remove(deletion);
      // An item the extension removed in the meantime is gone all the same.
      if (removed != sec::errSecSuccess && removed != sec::errSecItemNotFound) return false;
    }
  }
  return true;
}

bool KVKeyChainWrapper::removeAllItemsForService(const Service&, const AccessGroup&) {
  return removeAllItems();
}

KVKeyChainWrapper::Store::Store() : Store(std::nullopt) {}

// The service is resolved once, here: a later setDefaultService does not move an existing store.
KVKeyChainWrapper::Store::Store(const Service& service, AccessGroup accessGroup)
    : service_(resolvedService(service)), accessGroup_(std::move(accessGroup)) {}

std::optional<platform::Data> KVKeyChainWrapper::Store::dataForKey(const std::string& key) const {
  // With "a" stored and "b" set but not synchronized, this gives "b" although the keychain still
  // holds "a".
  if (const auto pending = itemsToUpdate_.find(key); pending != itemsToUpdate_.end()) return pending->second;
  return KVKeyChainWrapper::dataForKey(key, service_, accessGroup_);
}

void KVKeyChainWrapper::Store::setData(const std::optional<platform::Data>& value,
                                       const std::string& forKey) {
  if (!value) {
    removeItemForKey(forKey);
    return;
  }
  itemsToUpdate_[forKey] = *value;
}

std::optional<std::string> KVKeyChainWrapper::Store::stringForKey(const std::string& key) const {
  const auto data = dataForKey(key);
  if (!data) return std::nullopt;
  return UTF8Text::fromData(*data);
}

void KVKeyChainWrapper::Store::setString(const std::optional<std::string>& value, const std::string& forKey) {
  if (!value) return;
  setData(platform::dataFromString(*value), forKey);
}

// With "a" stored and "b" pending, the first call drops "b" and dataForKey gives "a" again; a
// second call removes "a" from the keychain.
void KVKeyChainWrapper::Store::removeItemForKey(const std::string& key) {
  if (itemsToUpdate_.erase(key) > 0) return;
  KVKeyChainWrapper::removeItemForKey(key, service_, accessGroup_);
}

void KVKeyChainWrapper::Store::removeAllItems() {
  // Pending values must go as well, or a later synchronize() would write them back.
  itemsToUpdate_.clear();
  KVKeyChainWrapper::removeAllItemsForService(service_, accessGroup_);
}

void KVKeyChainWrapper::Store::synchronize() {
  // A key set several times is written once, with its last value, because the map holds one value
  // per key.
  for (const auto& [key, value] : itemsToUpdate_)
    KVKeyChainWrapper::setData(value, key, service_, accessGroup_);
  itemsToUpdate_.clear();
}

// Reads the keychain, not the pending map, so values not yet synchronized do not appear. Bytes
// that are not UTF-8 are shown as hex between angle brackets.
std::string KVKeyChainWrapper::Store::description() const {
  std::ostringstream text;
  text << "(";
  for (const auto& item :
       itemsForService(service_, accessGroup_).value_or(std::vector<sec::KeychainItem>{})) {
    const platform::Data value = item.valueData.value_or(platform::Data{});
    const auto readable = UTF8Text::fromData(value);
    text << "\n  { Service = " << item.service.value_or("") << "; Account = " << item.account.value_or("")
         << "; AccessGroup = " << item.accessGroup.value_or("")
         << "; Value = " << (readable ? *readable : "<" + platform::crypto::Hex::encode(value) + ">")
         << "; }";
  }
  text << "\n)";
  return text.str();
}

}  // namespace keyvant
