#include "KAnalytics/common/KASystemProperties.h"

#include <nlohmann/json.hpp>

#include "KAnalytics/common/KASystemInfo.h"

namespace kanalytics {

platform::PropertyValue::Dictionary KASystemProperties::deviceInfo() { return {}; }

platform::PropertyValue::Dictionary KASystemProperties::allProperties() { return {}; }

std::string KASystemProperties::batteryLevel() { return "N/A"; }

void KASystemProperties::addSessionProperties(nlohmann::json& session) {
  session["batterystatus_out"] = batteryLevel();
  session["orientation"] = KASystemInfo::getSystemOrientation();
  session["edge"] = "N/A";
}

}  // namespace kanalytics
