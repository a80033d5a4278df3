#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/PropertyValue.h"

namespace kanalytics {

// The SDK's one class for the host app: start-up from the configuration and information lists,
// then forwards to the engine.
class KAnalytics {
 public:
  static constexpr const char* kConfigurationName = "KAnalytics-Config";

  // The host's registration of its translation class, run first at start-up when installed.
  static void setCustomEventsProtocolHook(std::function<void()> hook);

  // Reads "KAnalytics-Config.plist" and the information list of the main bundle and starts the SDK.
  static void initializeWithVerbose(bool verbose);

  static void trackEvent(const std::string& eventId,
                         const std::optional<platform::PropertyValue>& andProperties, bool isTimed);
  static void enableTracking(bool enabled);
  static bool trackingStatus();
  static void flush();
  static void setFlushInterval(std::int64_t seconds);
  static void setAutomaticEventTracking(bool enabled);
};

}  // namespace kanalytics
