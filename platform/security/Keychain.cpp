/*
 * Checks keychain requests against the process's access groups and hands them to KeychainStore.
 * New items pass through prepareForAdd, which settles their key material, group and accessibility;
 * searches, updates and removals use searchScope to get the groups to look in. Keys are turned
 * into bytes by resolveKeyValue and back into key objects by returnedPart. The shared keychain,
 * the key pair source and the two faults are process-wide and replaced independently of one
 * another.
 */
#include "platform/security/Keychain.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/foundation/Guarded.h"
#include "platform/security/KeychainStore.h"

namespace platform::security {
namespace {

// Entitled to no group until start-up configures it.
platform::Guarded<std::shared_ptr<Keychain>>& sharedKeychain() {
  // Starting with an object rather than null lets shared() be used before configure; an otherwise
  // valid add then answers errSecMissingEntitlement.
  static platform::Guarded<std::shared_ptr<Keychain>> instance(
      std::make_shared<Keychain>(std::vector<std::string>{}));
  return instance;
}

platform::Guarded<Keychain::KeyPairSource>& keyPairSource() {
  static platform::Guarded<Keychain::KeyPairSource> source;
  return source;
}

platform::Guarded<Keychain::WriteFault>& writeFault() {
  static platform::Guarded<Keychain::WriteFault> fault;
  return fault;
}

platform::Guarded<Keychain::ReadFault>& readFault() {
  static platform::Guarded<Keychain::ReadFault> fault;
  return fault;
}

// What the fault answers for the item or query: success when none is set.
OSStatus faultAnswer(platform::Guarded<Keychain::WriteFault>& fault, const KeychainAttributes& attributes) {
  // The local copy stays callable if another thread replaces the fault while it runs.
  const auto answer = fault.get();
  return answer ? answer(attributes) : errSecSuccess;
}

std::optional<RsaKeyPair> newKeyPair(int bits) {
  const auto source = keyPairSource().get();
  return source ? source(bits) : RsaKey::generatePair(bits);
}

// A key item stores its key's external representation, and its class and type follow the key,
// so that what is read back is always a usable key of the class it claims.
OSStatus resolveKeyValue(KeychainItem& item, ItemClass itemClass, bool isNewItem) {
  // Only key items may carry a key object; the data of other classes is left as given.
  if (itemClass != ItemClass::key) return item.valueRef ? errSecParam : errSecSuccess;
  if (item.valueRef) {
    const KeyClass keyClass = item.valueRef->keyClass();
    // The key object settles class and type, so extra data or a conflicting claim is refused. A
    // public key with keyClass privateKey fails, while an absent keyClass falls back to the key's
    // own and passes.
    if (item.valueData || item.keyClass.value_or(keyClass) != keyClass ||
        item.keyType.value_or(KeyType::rsa) != KeyType::rsa) {
      return errSecParam;
    }
    auto der = item.valueRef->externalRepresentation();
    if (!der) return errSecParam;
    item.keyClass = keyClass;
    item.keyType = KeyType::rsa;
    item.valueData = std::move(der);
    item.valueRef.reset();
    return errSecSuccess;
  }
  if (item.valueData) {
    // Bytes alone do not say which half they are meant to be, so the class must be given and the
    // data must parse as that class.
    return item.keyClass && RsaKey::fromExternalRepresentation(*item.valueData, *item.keyClass)
               ? errSecSuccess
               : errSecParam;
  }
  // No key material was given. A new key would have nothing to store, and changing only the class
  // or type could contradict the stored bytes. An update of just the label passes.
  return isNewItem || item.keyClass || item.keyType ? errSecParam : errSecSuccess;
}

// What a search hands back of one stored item; absent when a stored key no longer reads.
std::optional<KeychainItem> returnedPart(const KeychainQuery& query, KeychainItem stored) {
  KeychainItem returned;
  // Copies only the attribute base, so data and key stay absent unless their own flags ask for
  // them.
  if (query.returnAttributes) static_cast<KeychainAttributes&>(returned) = stored;
  if (query.returnRef && stored.itemClass == ItemClass::key) {
    if (!stored.keyClass || !stored.valueData) return std::nullopt;
    returned.valueRef = RsaKey::fromExternalRepresentation(*stored.valueData, *stored.keyClass);
    if (!returned.valueRef) return std::nullopt;
  }
  // Must come last, because the move takes away the data from which the key object above is built.
  if (query.returnData) returned.valueData = std::move(stored.valueData);
  return returned;
}

}  // namespace

Keychain::Keychain(std::vector<std::string> accessGroups) : accessGroups_(std::move(accessGroups)) {}

std::shared_ptr<Keychain> Keychain::shared() { return sharedKeychain().get(); }

void Keychain::configure(std::vector<std::string> accessGroups) {
  // Puts a new object in place instead of changing the old one, so whoever still holds an earlier
  // shared() keeps its groups.
  sharedKeychain().set(std::make_shared<Keychain>(std::move(accessGroups)));
}

// Drops the groups only; stored items, the key pair source and the faults stay as they are.
void Keychain::reset() { configure({}); }

void Keychain::setKeyPairSource(KeyPairSource source) { keyPairSource().set(std::move(source)); }

void Keychain::setWriteFault(WriteFault fault) { writeFault().set(std::move(fault)); }

void Keychain::setReadFault(ReadFault fault) { readFault().set(std::move(fault)); }

OSStatus Keychain::add(const KeychainItem& item) const {
  KeychainItem prepared = item;
  if (const OSStatus status = prepareForAdd(prepared); status != errSecSuccess) return status;
  // Asked after preparation, so an invalid item reports its own error and the fault sees the group
  // and accessibility filled in.
  if (const OSStatus status = faultAnswer(writeFault(), prepared); status != errSecSuccess) return status;
  return KeychainStore::insert({prepared});
}

OSStatus Keychain::copyMatching(const KeychainQuery& query, std::vector<KeychainItem>* result) const {
  // Cleared before any check, so a failed search does not leave an earlier one's items behind.
  if (result != nullptr) result->clear();
  if (!query.itemClass) return errSecParam;
  std::vector<std::string> scope;
  if (const OSStatus status = searchScope(query, scope); status != errSecSuccess) return status;
  if (const OSStatus status = faultAnswer(readFault(), query); status != errSecSuccess) return status;
  std::vector<KeychainItem> matches;
  if (const OSStatus status = KeychainStore::select(query, scope, query.matchLimit, matches);
      status != errSecSuccess) {
    return status;
  }
  if (result == nullptr || !(query.returnData || query.returnAttributes || query.returnRef))
    return errSecSuccess;
  // Collected aside so that one unreadable key fails the whole search with an empty result, not a
  // partial one.
  std::vector<KeychainItem> returned;
  for (auto& match : matches) {
    auto part = returnedPart(query, std::move(match));
    if (!part) return errSecDecode;
    returned.push_back(std::move(*part));
  }
  *result = std::move(returned);
  return errSecSuccess;
}

OSStatus Keychain::update(const KeychainQuery& query, const KeychainItem& attributesToUpdate) const {
  // The changes may repeat the query's class but not alter it; an absent class counts as the same.
  if (!query.itemClass || attributesToUpdate.itemClass.value_or(*query.itemClass) != *query.itemClass) {
    return errSecParam;
  }
  std::vector<std::string> scope;
  if (const OSStatus status = searchScope(query, scope); status != errSecSuccess) return status;
  // searchScope covers only the groups searched. Moving an item to another group needs entitlement
  // to the destination too.
  if (attributesToUpdate.accessGroup && !isEntitledTo(*attributesToUpdate.accessGroup)) {
    return errSecMissingEntitlement;
  }
  KeychainItem changes = attributesToUpdate;
  if (const OSStatus status = resolveKeyValue(changes, *query.itemClass, false); status != errSecSuccess) {
    return status;
  }
  if (const OSStatus status = faultAnswer(writeFault(), query); status != errSecSuccess) return status;
  return KeychainStore::update(query, scope, changes);
}

OSStatus Keychain::remove(const KeychainQuery& query) const {
  if (!query.itemClass) return errSecParam;
  std::vector<std::string> scope;
  // Without a named group the removal reaches all of this process's groups. The write fault is not
  // asked here.
  if (const OSStatus status = searchScope(query, scope); status != errSecSuccess) return status;
  return KeychainStore::remove(query, scope);
}

OSStatus Keychain::modifyData(const KeychainQuery& query, Accessibility accessibleIfAdded,
                              const DataChange& change) const {
  // Keys are excluded because what the change returns does not pass through resolveKeyValue, which
  // checks that key data parses.
  if (!query.itemClass || *query.itemClass == ItemClass::key) return errSecParam;
  std::vector<std::string> scope;
  if (const OSStatus status = searchScope(query, scope); status != errSecSuccess) return status;
  KeychainItem itemToAdd;
  static_cast<KeychainAttributes&>(itemToAdd) = query;
  itemToAdd.accessible = accessibleIfAdded;
  // Prepared before it is known whether anything matches, since the store chooses between changing
  // and adding within its single step. With groups A and B and none named, a match in B is changed
  // there, while no match adds to A.
  if (const OSStatus status = prepareForAdd(itemToAdd); status != errSecSuccess) return status;
  if (const OSStatus status = faultAnswer(writeFault(), query); status != errSecSuccess) return status;
  return KeychainStore::modifyValue(query, scope, itemToAdd, change);
}

OSStatus Keychain::removeAll() const {
  // Empty attributes match items of every class, so the scope alone limits what is deleted.
  const OSStatus status = KeychainStore::remove(KeychainAttributes{}, accessGroups_);
  return status == errSecItemNotFound ? errSecSuccess : status;
}

OSStatus Keychain::generateKeyPair(const KeyPairParameters& parameters, RsaKeyPair* keyPair) const {
  auto generated = newKeyPair(parameters.keySizeInBits);
  if (!generated) return errSecParam;
  std::vector<KeychainItem> permanent;
  // The pairs hold copies, so the generated pair is still whole when it is moved to the caller at
  // the end.
  for (const auto& [attributes, key] : {std::pair(parameters.privateKeyAttrs, generated->privateKey),
                                        std::pair(parameters.publicKeyAttrs, generated->publicKey)}) {
    if (!attributes.isPermanent) continue;
    KeychainItem item;
    item.itemClass = ItemClass::key;
    item.applicationTag = attributes.applicationTag;
    item.label = attributes.label;
    item.accessGroup = parameters.accessGroup;
    item.accessible = parameters.accessible;
    item.valueRef = key;
    if (const OSStatus status = prepareForAdd(item); status != errSecSuccess) return status;
    permanent.push_back(std::move(item));
  }
  if (!permanent.empty()) {
    // Both halves have been prepared by now and go in with one insert, so a bad second half cannot
    // leave the first one stored.
    if (const OSStatus status = KeychainStore::insert(permanent); status != errSecSuccess) return status;
  }
  // Reached only when storing succeeded; on failure the caller's pair is untouched. With no
  // permanent half, this is the only way the keys leave the method.
  if (keyPair != nullptr) *keyPair = std::move(*generated);
  return errSecSuccess;
}

bool Keychain::isEntitledTo(const std::string& group) const {
  return std::find(accessGroups_.begin(), accessGroups_.end(), group) != accessGroups_.end();
}

OSStatus Keychain::searchScope(const KeychainAttributes& query, std::vector<std::string>& scope) const {
  if (!query.accessGroup) {
    scope = accessGroups_;
    return errSecSuccess;
  }
  // Naming a foreign group is an error, not an empty search, so the caller can tell it from a
  // missing item.
  if (!isEntitledTo(*query.accessGroup)) return errSecMissingEntitlement;
  scope = {*query.accessGroup};
  return errSecSuccess;
}

OSStatus Keychain::prepareForAdd(KeychainItem& item) const {
  if (!item.itemClass) return errSecParam;
  if (const OSStatus status = resolveKeyValue(item, *item.itemClass, true); status != errSecSuccess)
    return status;
  if (!item.accessGroup) {
    // Besides reporting the missing entitlement, this guards front(), which is undefined on an
    // empty list.
    if (accessGroups_.empty()) return errSecMissingEntitlement;
    item.accessGroup = accessGroups_.front();
  }
  if (!isEntitledTo(*item.accessGroup)) return errSecMissingEntitlement;
  if (!item.accessible) item.accessible = Accessibility::whenUnlocked;
  return errSecSuccess;
}

}  // namespace platform::security
