#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Data.h"
#include "platform/foundation/Guarded.h"
#include "platform/foundation/PropertyValue.h"

namespace platform {

// Small persistent settings, one store per suite. The standard store lives in the app's
// container (a reinstall empties it); a suite named "group.<...>" lives in that app group's
// container, shared by the app and its extension, and survives a reinstall; any other suite sits
// beside the standard store. Stores are resolved afresh on every call, so they follow the device
// directory in use, and are safe to use from several threads and processes at once.
class UserDefaults {
 public:
  // This process's standard store. These three are one per process: an extension loaded into the
  // app keeps its own (extension/ProcessObjects.map).
  static UserDefaults& standard();
  // From now on this process's standard store lives in the container of its extension
  // `bundleIdentifier`, apart from the app's; empty puts it back in the app's container.
  static void setStandardContainer(std::string bundleIdentifier);
  // An empty name is this process's standard store.
  explicit UserDefaults(std::string suiteName = "");

  const std::string& suiteName() const { return suiteName_; }

  // Absent when the key is missing (or its stored value is unreadable), and when the store cannot
  // be read now.
  std::optional<PropertyValue> object(const std::string& forKey) const;
  // Whether the store holds `forKey`, readable or not; absent when the store cannot be read now,
  // which says nothing about whether the key was ever set.
  std::optional<bool> holdsKey(const std::string& forKey) const;
  // Numbers and booleans convert into one another; anything else gives false, 0 or 0.0.
  bool boolForKey(const std::string& key) const;
  std::int64_t integerForKey(const std::string& key) const;
  double doubleForKey(const std::string& key) const;
  // Absent when the key is missing or holds another type.
  std::optional<std::string> stringForKey(const std::string& key) const;
  std::optional<Data> dataForKey(const std::string& key) const;
  std::optional<PropertyValue::Array> arrayForKey(const std::string& key) const;
  std::optional<PropertyValue::Dictionary> dictionaryForKey(const std::string& key) const;
  std::optional<PropertyValue::Date> dateForKey(const std::string& key) const;

  // Any property value (a bool, number, text, data, date, array or dictionary converts); null
  // removes the key. False when nothing was stored.
  bool set(const PropertyValue& value, const std::string& forKey);
  bool removeObject(const std::string& forKey);
  PropertyValue::Dictionary dictionaryRepresentation() const;
  // Whether a store of this suite that could not be read was once set aside: the settings it held
  // are gone, but the suite was in use before. A store found unreadable is set aside (beside
  // itself, said on the console) and a fresh one started.
  bool hasSetAsideStore() const;
  // Every successful set is already on disk.
  bool synchronize() { return true; }
  // Empties the suite `forName`, or the standard store when it is the main bundle's identifier;
  // false, emptying nothing, while that identifier cannot be read.
  bool removePersistentDomain(const std::string& forName);

 private:
  std::string suiteName_;
  // The constructing process's choice of container for its standard store.
  const Guarded<std::string>* standardContainer_;
};

}  // namespace platform
