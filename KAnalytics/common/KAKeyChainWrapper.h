#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Data.h"
#include "platform/foundation/PropertyValue.h"

namespace kanalytics {

// The SDK's keychain: class operations read and write one generic-password item per key; the
// shared store keeps all its keys in the one item "kKA_KeychainItems" and in memory. Items lie
// in the file manager's app group when one is set.
class KAKeyChainWrapper {
 public:
  static constexpr const char* kDefaultService = "com.kelo.analytic";
  static constexpr const char* kStoreItem = "kKA_KeychainItems";

  static std::optional<platform::Data> dataForKey(const std::string& key,
                                                  const std::optional<std::string>& service = std::nullopt);
  // An absent value removes an existing item.
  static bool setData(const std::optional<platform::Data>& data, const std::string& forKey,
                      const std::optional<std::string>& service = std::nullopt);
  static std::optional<std::string> stringForKey(const std::string& key);
  static bool setString(const std::string& value, const std::string& forKey);
  static std::optional<std::int64_t> numberForKey(const std::string& key);
  static bool setNumber(std::int64_t value, const std::string& forKey);
  static bool boolForKey(const std::string& key);
  static bool setBool(bool value, const std::string& forKey);
  // YES when the item is gone or was never there.
  static bool removeItemForKey(const std::string& key,
                               const std::optional<std::string>& service = std::nullopt);

  // The shared store, made once: it takes over the older layouts' items when it first loads. While
  // its item cannot be read (the keychain cannot be opened now), reads answer nothing and changes
  // are dropped, so that nothing replaces what it holds; each use tries to load it again.
  static KAKeyChainWrapper& keyChainStore();
  // Drops the shared store so the next use loads it again, as a new process would.
  static void resetKeyChainStore();

  std::optional<platform::Data> storeDataForKey(const std::string& key) const;
  void storeSetData(const std::optional<platform::Data>& data, const std::string& forKey);
  std::optional<std::string> storeStringForKey(const std::string& key) const;
  void storeSetString(const std::string& value, const std::string& forKey);
  std::optional<std::int64_t> storeNumberForKey(const std::string& key) const;
  void storeSetNumber(std::int64_t value, const std::string& forKey);
  bool storeBoolForKey(const std::string& key) const;
  void storeSetBool(bool value, const std::string& forKey);
  std::optional<platform::PropertyValue::Dictionary> storeDictionaryForKey(const std::string& key) const;
  void storeSetDictionary(const platform::PropertyValue::Dictionary& value, const std::string& forKey);
  void storeRemoveItemForKey(const std::string& key);
  void removeAllItems();

  KAKeyChainWrapper();

 private:
  // Whether the items are in memory, loading them first when they are not; called with the mutex
  // held.
  bool loaded() const;
  void migrateInfServiceData() const;
  // False, with nothing taken over, when the older items cannot be read now.
  bool migrateAllItems() const;
  // Rewrites the one item with the whole dictionary; called with the mutex held.
  bool writeItems() const;

  // The store is reached from the engine's queues and the main thread.
  mutable std::mutex mutex_;
  mutable bool loaded_ = false;
  mutable platform::PropertyValue::Dictionary itemsToUpdate_;
};

}  // namespace kanalytics
