#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kanalytics {

// Small facts about the app and the moment, as records and paths need them.
class KASystemInfo {
 public:
  // Milliseconds since 1970 on the platform clock.
  static std::int64_t getTimeinLong();
  // The same as decimal text.
  static std::string getTime();
  // The main bundle's display name, else its bundle name.
  static std::string getAppName();
  static std::string getBundleID();
  // The main bundle's short version, or absent.
  static std::optional<std::string> getAppVersion();
  // The user's first preferred language.
  static std::string getSystemLanguage();
  // The device's identifier for this app's vendor as UUID text; one per installation.
  static std::string getUUID();
  // The device orientation as the records report it.
  static std::string getSystemOrientation();
};

}  // namespace kanalytics
