#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/foundation/PropertyValue.h"

namespace kanalytics {

// Device and app information that records and batches carry.
class KASystemProperties {
 public:
  static platform::PropertyValue::Dictionary deviceInfo();
  static platform::PropertyValue::Dictionary allProperties();
  static std::string batteryLevel();
  // The keys a session adds at upload time: "batterystatus_out", "orientation", "edge".
  static void addSessionProperties(nlohmann::json& session);
};

}  // namespace kanalytics
