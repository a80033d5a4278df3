/*
 * Keeps the SDK's values in one settings suite, shared by all the methods here. Plain values go in
 * as they are; custom ones are first turned into an archive and then take the same path through
 * saveObject, so both kinds share one set of keys.
 */
#include "KAnalytics/common/SaveCustomObject.h"

#include "KAnalytics/common/KAFileManager.h"
#include "platform/foundation/KeyedArchive.h"

namespace kanalytics {

platform::UserDefaults& SaveCustomObject::kanalyticsUserDefaults() {
  // Built on the first call; later calls return the same object.
  static platform::UserDefaults suite(KAFileManager::kDefaultsSuite);
  return suite;
}

bool SaveCustomObject::saveObject(const platform::PropertyValue& object, const std::string& key) {
  auto& suite = kanalyticsUserDefaults();
  // synchronize runs only if set succeeded.
  return suite.set(object, key) && suite.synchronize();
}

std::optional<platform::PropertyValue> SaveCustomObject::loadObjectWithKey(const std::string& key) {
  return kanalyticsUserDefaults().object(key);
}

void SaveCustomObject::removeObjectWithKey(const std::string& key) { kanalyticsUserDefaults().removeObject(key); }

bool SaveCustomObject::saveCustomObject(const platform::PropertyValue& object, const std::string& key) {
  const auto archive = platform::KeyedArchiver::archivedData(object);
  return archive && saveObject(platform::PropertyValue(*archive), key);
}

std::optional<platform::PropertyValue> SaveCustomObject::loadCustomObjectWithKey(const std::string& key) {
  // Reads the archive that saveCustomObject stored; loadObjectWithKey does not unpack it.
  const auto archive = kanalyticsUserDefaults().dataForKey(key);
  if (!archive) return std::nullopt;
  return platform::KeyedUnarchiver::unarchive(*archive);
}

}  // namespace kanalytics
