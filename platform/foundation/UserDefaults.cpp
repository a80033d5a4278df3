/*
 * Stores settings by key in one SQLite file per suite, with values archived to bytes. Each
 * operation works out the store's path and opens the database anew, so no connection is kept
 * between calls and a changed container takes effect at once. Reads go through object(), which
 * unarchives the value, and the typed getters then pick or convert from it. A store that cannot be
 * opened makes writes return false and reads come back absent, or as the zero value in the number
 * and flag getters.
 */
#include "platform/foundation/UserDefaults.h"

#include <cstdio>
#include <exception>
#include <type_traits>
#include <utility>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/DeviceDirectory.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/PrivateFolder.h"
#include "platform/foundation/UnreadableFile.h"
#include "platform/foundation/UserDefaultsDatabase.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kAppGroupPrefix = "group.";

// Keeps a suite's name inside its folder: '/', '%' and a leading '.' (as in "..") are escaped.
std::string fileSafe(const std::string& name) {
  std::string safe;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    // '%' is escaped as well so that two names cannot share a file: "a/b" becomes "a%2Fb", while
    // "a%2Fb" becomes "a%252Fb".
    if (c == '/' || c == '%' || c == '\0' || (i == 0 && c == '.')) {
      // Room for "%", two hex digits and the terminating zero.
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      safe += escaped;
    } else {
      safe += c;
    }
  }
  return safe;
}

// The extension whose container holds this process's standard store; empty for the app's.
Guarded<std::string>& standardContainer() {
  static Guarded<std::string> bundleIdentifier;
  return bundleIdentifier;
}

// An empty suite name means the standard store, of the app or of the extension named in
// `container`. A name such as "group.x" lives in that group's own container, other names in the
// app's "Suites" folder. The suite's folder is created on the way, even when the caller only
// reads. May throw; the callers here catch it.
fs::path storeFile(const std::string& suiteName, const Guarded<std::string>& container) {
  if (suiteName.empty()) {
    const auto extension = container.get();
    return (extension.empty() ? DeviceDirectory::preferences() : DeviceDirectory::extensionPreferences(extension)) /
           "Standard.sqlite";
  }
  const std::string safeName = fileSafe(suiteName);
  const fs::path folder = suiteName.starts_with(kAppGroupPrefix)
                              ? DeviceDirectory::appGroupContainer(safeName) / "Library" / "Preferences"
                              : DeviceDirectory::preferences() / "Suites";
  PrivateFolder::create(folder);
  return folder / (safeName + ".sqlite");
}

// Absent when there is no place for the store (no device directory, a folder cannot be made):
// the caller then fails rather than write somewhere that does not last.
std::optional<UserDefaultsDatabase> databaseFor(const std::string& suiteName,
                                                const Guarded<std::string>& container) {
  try {
    return UserDefaultsDatabase(storeFile(suiteName, container));
  } catch (const std::exception& error) {
    Console::log("UserDefaults: no store for suite '" + suiteName + "': " + error.what());
    return std::nullopt;
  }
}

// The value under `key` when `pick` finds the wanted type in it.
template <typename Pick>
auto typedObject(const UserDefaults& defaults, const std::string& key, Pick pick) {
  using Picked = decltype(pick(std::declval<const PropertyValue&>()));
  // `pick` returns something that tests as true and dereferences to the value. The result type
  // drops const and reference, so the result is a copy that outlives the local `value`.
  std::optional<std::remove_cvref_t<decltype(*std::declval<Picked>())>> result;
  const auto value = defaults.object(key);
  if (value) {
    if (auto picked = pick(*value)) result = *picked;
  }
  return result;
}

}  // namespace

UserDefaults& UserDefaults::standard() {
  static UserDefaults instance;
  return instance;
}

// Also redirects UserDefaults objects that exist already, since they keep a pointer to this string
// and read it on each access.
void UserDefaults::setStandardContainer(std::string bundleIdentifier) {
  standardContainer().set(std::move(bundleIdentifier));
}

// Calling standardContainer() here finishes constructing that static before the shared instance,
// so at exit it is destroyed after it.
UserDefaults::UserDefaults(std::string suiteName)
    : suiteName_(std::move(suiteName)), standardContainer_(&standardContainer()) {}

// Absent for a missing key, a store that cannot be opened and bytes that do not unarchive;
// holdsKey() can tell a missing key from an unavailable store.
std::optional<PropertyValue> UserDefaults::object(const std::string& forKey) const {
  const auto database = databaseFor(suiteName_, *standardContainer_);
  const auto bytes = database ? database->read(forKey) : std::nullopt;
  if (!bytes) return std::nullopt;
  return KeyedUnarchiver::unarchive(*bytes);
}

// Absent means the answer is unknown, which callers must not take for false.
std::optional<bool> UserDefaults::holdsKey(const std::string& forKey) const {
  const auto database = databaseFor(suiteName_, *standardContainer_);
  return database ? database->holds(forKey) : std::nullopt;
}

// Tries flag, integer and real in that order, and any nonzero number counts as true, even 0.5. A
// value that none of the three accessors yields gives false, just like a missing key.
bool UserDefaults::boolForKey(const std::string& key) const {
  const auto value = object(key);
  if (!value) return false;
  if (const auto flag = value->boolValue()) return *flag;
  if (const auto integer = value->integerValue()) return *integer != 0;
  if (const auto real = value->doubleValue()) return *real != 0;
  return false;
}

std::int64_t UserDefaults::integerForKey(const std::string& key) const {
  const auto value = object(key);
  if (!value) return 0;
  if (const auto integer = value->integerValue()) return *integer;
  if (const auto flag = value->boolValue()) return *flag ? 1 : 0;
  // Only a double inside the 64-bit range converts without undefined behaviour.
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  // The upper bound is exclusive because 2^63 is one more than the largest 64-bit integer, while
  // -2^63 itself fits. The cast drops the fraction, so 2.9 gives 2 and -2.9 gives -2. NaN fails
  // both comparisons and ends as 0.
  if (const auto real = value->doubleValue(); real && *real >= -kLimit && *real < kLimit) {
    return static_cast<std::int64_t>(*real);
  }
  return 0;
}

double UserDefaults::doubleForKey(const std::string& key) const {
  const auto value = object(key);
  if (!value) return 0;
  if (const auto real = value->doubleValue()) return *real;
  // Integers beyond 2^53 in magnitude may be rounded.
  if (const auto integer = value->integerValue()) return static_cast<double>(*integer);
  if (const auto flag = value->boolValue()) return *flag ? 1 : 0;
  return 0;
}

// Unlike the number getters, this and the getters below try a single accessor and have no fallback
// conversion, so a mismatch is absent, not a default.
std::optional<std::string> UserDefaults::stringForKey(const std::string& key) const {
  return typedObject(*this, key, [](const PropertyValue& value) { return value.stringValue(); });
}

std::optional<Data> UserDefaults::dataForKey(const std::string& key) const {
  return typedObject(*this, key, [](const PropertyValue& value) { return value.dataValue(); });
}

std::optional<PropertyValue::Array> UserDefaults::arrayForKey(const std::string& key) const {
  return typedObject(*this, key, [](const PropertyValue& value) { return value.arrayValue(); });
}

std::optional<PropertyValue::Dictionary> UserDefaults::dictionaryForKey(const std::string& key) const {
  return typedObject(*this, key, [](const PropertyValue& value) { return value.dictionaryValue(); });
}

std::optional<PropertyValue::Date> UserDefaults::dateForKey(const std::string& key) const {
  return typedObject(*this, key, [](const PropertyValue& value) { return value.dateValue(); });
}

bool UserDefaults::set(const PropertyValue& value, const std::string& forKey) {
  // Null is not stored: setting it deletes the key, and the result is that of the removal.
  if (value.isNull()) return removeObject(forKey);
  // Archived before the database is opened, so a value that cannot be stored leaves the old one in
  // place.
  const auto archived = KeyedArchiver::archivedData(value);
  if (!archived) {
    Console::log("UserDefaults: the value for '" + forKey + "' cannot be stored");
    return false;
  }
  auto database = databaseFor(suiteName_, *standardContainer_);
  return database && database->write(forKey, *archived);
}

bool UserDefaults::removeObject(const std::string& forKey) {
  auto database = databaseFor(suiteName_, *standardContainer_);
  return database && database->remove(forKey);
}

PropertyValue::Dictionary UserDefaults::dictionaryRepresentation() const {
  PropertyValue::Dictionary entries;
  const auto database = databaseFor(suiteName_, *standardContainer_);
  if (!database) return entries;
  for (const auto& [key, bytes] : database->readAll()) {
    // An entry that does not unarchive is left out and the rest are still returned.
    if (auto value = KeyedUnarchiver::unarchive(bytes)) entries.emplace(key, std::move(*value));
  }
  return entries;
}

// Works from the path alone and does not open the database. When no path can be made the answer is
// false.
bool UserDefaults::hasSetAsideStore() const {
  try {
    return UnreadableFile::wasSetAside(storeFile(suiteName_, *standardContainer_));
  } catch (const std::exception&) {
    return false;
  }
}

bool UserDefaults::removePersistentDomain(const std::string& forName) {
  // An empty name would select the standard store in databaseFor and wipe it.
  if (forName.empty()) return false;
  const Bundle app = Bundle::main();
  // Unknown, the app's own identifier would name a suite apart, and the standard store would stay.
  if (!app.infoDictionaryIfKnown()) return false;
  const auto mainIdentifier = app.bundleIdentifier();
  // The standard store is filed under the empty name, so the app's own identifier is translated to
  // that; other names pass through as suites. The entries are removed through the database,
  // whichever object wrote them.
  auto database = databaseFor(mainIdentifier == forName ? std::string() : forName, *standardContainer_);
  return database && database->removeAll();
}

}  // namespace platform
