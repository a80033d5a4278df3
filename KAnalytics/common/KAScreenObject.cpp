#include "KAnalytics/common/KAScreenObject.h"

#include <nlohmann/json.hpp>

#include "KAnalytics/common/KACoderValues.h"
#include "KAnalytics/common/KASystemInfo.h"
#include "KAnalytics/common/KASystemProperties.h"

namespace kanalytics {

std::optional<std::string> KAScreenObject::endTimeString() const {
  std::lock_guard lock(closingMutex_);
  return endTimeString_;
}

std::optional<std::string> KAScreenObject::orientation_out() const {
  std::lock_guard lock(closingMutex_);
  return orientation_out_;
}

void KAScreenObject::k_setEndTime() {
  const auto now = KASystemInfo::getTimeinLong();
  {
    std::lock_guard lock(closingMutex_);
    endTimeString_ = std::to_string(now);
    orientation_out_ = KASystemProperties::phoneOrientation();
  }
  setEndTime(now);
}

nlohmann::json KAScreenObject::jsonify() const {
  return {
      {"screenname", screenName_.value_or("##Error##")}, {"starttime", startTime()}, {"endtime", endTime()}};
}

void KAScreenObject::encodeWithCoder(platform::PropertyValue::Dictionary& coder) const {
  KAObject::encodeWithCoder(coder);
  KACoderValues::setString(coder, "screenName", screenName_);
}

void KAScreenObject::initWithCoder(const platform::PropertyValue::Dictionary& coder) {
  KAObject::initWithCoder(coder);
  screenName_ = KACoderValues::string(coder, "screenName");
}

}  // namespace kanalytics
