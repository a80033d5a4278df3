#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Data.h"
#include "platform/security/KeychainItem.h"

namespace keyvant {

// The one door of the app and the extension to small keychain secrets. Each value is a generic
// password addressed by a key (its account name), a service and, optionally, an access group.
// Without a group a write lands in the app's default group, while a read, update or removal spans
// every group the process may use. Every class operation goes straight to the keychain, so they
// may be called from any thread.
class KVKeyChainWrapper {
 public:
  using Service = std::optional<std::string>;
  using AccessGroup = std::optional<std::string>;

  // The service used wherever none is given: "com.kelo.iamlogin" until start-up sets the
  // configuration's.
  static std::string defaultService();
  static void setDefaultService(std::string service);
  // Back to "com.kelo.iamlogin", for tests.
  static void reset();

  class Store;
  // A store of the default service without an access group.
  static Store keyChainStore();

  static std::optional<platform::Data> dataForKey(const std::string& key,
                                                  const Service& service = std::nullopt,
                                                  const AccessGroup& accessGroup = std::nullopt);
  // An absent value removes the item; true also when there was nothing to remove.
  static bool setData(const std::optional<platform::Data>& value, const std::string& forKey,
                      const Service& service = std::nullopt, const AccessGroup& accessGroup = std::nullopt);

  // What a read-modify-write makes of the stored value (absent: none is stored): the value to
  // store, or absent to leave the item as it is.
  using DataChange =
      std::function<std::optional<platform::Data>(const std::optional<platform::Data>& stored)>;
  // Reads the value and stores what `change` makes of it, as one step that no other writer of this
  // or another process comes between. `change` runs inside that step and must not use the
  // keychain. False when the value could not be read or written.
  static bool modifyData(const std::string& forKey, const Service& service, const AccessGroup& accessGroup,
                         const DataChange& change);

  // Whether no value is stored for the key. False also when the keychain cannot be read now (no
  // descriptor left, a lock): an absent read is then no reason to write a fresh value in its place.
  static bool isMissing(const std::string& key, const Service& service = std::nullopt,
                        const AccessGroup& accessGroup = std::nullopt);

  // Absent when there is no item or its bytes are not UTF-8.
  static std::optional<std::string> stringForKey(const std::string& key,
                                                 const Service& service = std::nullopt,
                                                 const AccessGroup& accessGroup = std::nullopt);
  // An absent text stores nothing, leaves any stored item alone and answers false.
  static bool setString(const std::optional<std::string>& value, const std::string& forKey,
                        const Service& service = std::nullopt, const AccessGroup& accessGroup = std::nullopt);

  // True only for the exact text "True".
  static bool boolForKey(const std::string& key, const Service& service = std::nullopt,
                         const AccessGroup& accessGroup = std::nullopt);
  static void setBool(bool value, const std::string& forKey, const Service& service = std::nullopt,
                      const AccessGroup& accessGroup = std::nullopt);

  // True when the item is gone, also when there was none.
  static bool removeItemForKey(const std::string& key, const Service& service = std::nullopt,
                               const AccessGroup& accessGroup = std::nullopt);

  // Every generic password of the service (and group) with its attributes and value; absent when
  // there is none or the search fails.
  static std::optional<std::vector<platform::security::KeychainItem>> itemsForService(
      const Service& service, const AccessGroup& accessGroup = std::nullopt);

  // Removes every item of every class the process can reach (the device keys too). The service and
  // group are taken and play no part, as callers have always relied on.
  static bool removeAllItems();
  static bool removeAllItemsForService(const Service& service, const AccessGroup& accessGroup = std::nullopt);
};

// The store face: one service and group, collecting writes until synchronize(). Not for sharing
// between threads.
class KVKeyChainWrapper::Store {
 public:
  // The default service without a group.
  Store();
  explicit Store(const Service& service, AccessGroup accessGroup = std::nullopt);

  const std::string& service() const { return service_; }
  const AccessGroup& accessGroup() const { return accessGroup_; }

  // A pending value when there is one, else the stored one.
  std::optional<platform::Data> dataForKey(const std::string& key) const;
  // A value becomes pending; an absent one acts as removeItemForKey.
  void setData(const std::optional<platform::Data>& value, const std::string& forKey);
  std::optional<std::string> stringForKey(const std::string& key) const;
  // An absent text does nothing.
  void setString(const std::optional<std::string>& value, const std::string& forKey);
  // Drops only the pending value when there is one; otherwise removes the stored item.
  void removeItemForKey(const std::string& key);
  // Drops every pending value, then every item the process can reach.
  void removeAllItems();
  // Writes every pending value and forgets them.
  void synchronize();

  std::optional<std::string> operator[](const std::string& key) const { return stringForKey(key); }
  void set(const std::string& key, const std::optional<std::string>& value) { setString(value, key); }

  // Each stored item of the store's service and group with its "Service", "Account",
  // "AccessGroup" and "Value".
  std::string description() const;

 private:
  std::map<std::string, platform::Data> itemsToUpdate_;
  std::string service_;
  AccessGroup accessGroup_;
};

}  // namespace keyvant
