#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NotificationToken.h"
#include "platform/foundation/PropertyValue.h"

namespace kanalytics {

// Device and app information that records and batches carry. The facts are read once, on the
// main thread, and the changing ones (battery, radio, orientation) follow the device's
// notifications, so that the SDK's queues read them without touching the platform.
class KASystemProperties {
 public:
  static KASystemProperties& sharedInstance();

  // Turns battery monitoring on and follows the device's changes.
  void start();
  // Forgets the facts, as a new process would.
  void reset();

  // Eleven texts, "N/A" for a missing fact; "ram" in gigabytes, or whole megabytes in the
  // second form.
  static platform::PropertyValue::Dictionary deviceInfo();
  static platform::PropertyValue::Dictionary deviceInfoV2();
  // The session's start properties.
  static platform::PropertyValue::Dictionary allProperties();
  static std::string batteryLevel();
  static std::string phoneOrientation();
  // The SDK resource bundle's short version; none when it has none.
  static std::optional<std::string> libraryVersion();
  // The subscriber's cellular provider, followed on the main queue; none without a SIM card.
  static std::optional<std::string> mobileServiceProvider();
  // The keys a session adds at upload time: "batterystatus_out", "orientation", "edge".
  static void addSessionProperties(nlohmann::json& session);
  // The host's log folder when it set one, else the logger's own; and how its files read.
  static std::filesystem::path getLogsDirPath();
  static std::uint64_t getLogEncoding();

 private:
  struct Facts {
    std::optional<std::string> bundleID, appVersion, appReleaseVersion, minimumOSVersion, libraryVersion,
        mobileServiceProvider;
    std::string os, timeZone, deviceType, osVersion, model, currentRadioAccess, batteryLevel, physicalMemory,
        physicalMemoryInMb, phoneOrientation;
  };

  Facts facts();
  static platform::PropertyValue::Dictionary appAndSystem(const Facts& known);
  platform::PropertyValue::Dictionary deviceDictionary(bool inMegabytes);

  std::mutex mutex_;
  std::optional<Facts> facts_;
  std::vector<platform::NotificationToken> observations_;
};

}  // namespace kanalytics
