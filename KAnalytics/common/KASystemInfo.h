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
  // The same, but absent while the main bundle's info dictionary cannot be read.
  static std::optional<std::string> appNameIfKnown();
  static std::string getBundleID();
  // The main bundle's short version, or absent.
  static std::optional<std::string> getAppVersion();
  // The user's first preferred language.
  static std::string getSystemLanguage();
  // The device's identifier for this app's vendor as UUID text; one per installation.
  static std::string getUUID();
  static std::optional<std::string> getBuildNumber();
  static std::string getOSType() { return "ios"; }
  static std::string getOsVersion();
  // The local time zone's name, such as "Europe/Berlin".
  static std::string getTimeZoneAbbrivation();
  static std::string getDeviceType();
  // The marketing name of the device's model; an unknown identifier passes unchanged.
  static std::string getDeviceModelName();
  static std::string modelNameFor(const std::string& machineIdentifier, const std::string& genericModel);
  // The device orientation as the records report it.
  static std::string getSystemOrientation();
  // {"level" : "80%", "state" : "Unplugged"}; -100% and "Unknown" while the battery is not monitored.
  static std::string getBatteryLevel();
  static std::string batteryTextFor(double level, int state);
  static std::optional<std::string> getCurrentCarrier();
  // The radio access technology without its platform prefix: "LTE", "None" or "N/A".
  static std::string getCurrentRadio();
  static std::string radioTextFor(const std::optional<std::string>& technology);
  // Gigabytes with six decimals, and whole megabytes.
  static std::string physicalMemory();
  static std::string physicalMemoryInMb();
};

}  // namespace kanalytics
