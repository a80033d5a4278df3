#pragma once

#include <optional>
#include <string>

#include "platform/foundation/PropertyValue.h"
#include "platform/foundation/UserDefaults.h"

namespace kanalytics {

// The SDK's own settings suite, apart from the host app's settings: plain values, and values kept
// as keyed archives.
class SaveCustomObject {
 public:
  // "com.kelo.analytics.defaults", one for the process.
  static platform::UserDefaults& kanalyticsUserDefaults();

  // False when nothing was stored.
  static bool saveObject(const platform::PropertyValue& object, const std::string& key);
  static std::optional<platform::PropertyValue> loadObjectWithKey(const std::string& key);
  static void removeObjectWithKey(const std::string& key);

  // A value the archive cannot hold (nested too deep, too long) is not stored: false.
  static bool saveCustomObject(const platform::PropertyValue& object, const std::string& key);
  // None when the key is absent or holds no readable archive.
  static std::optional<platform::PropertyValue> loadCustomObjectWithKey(const std::string& key);
};

}  // namespace kanalytics
