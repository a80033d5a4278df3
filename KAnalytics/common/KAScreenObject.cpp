/*
 * Holds the screen record's text values, closes a visit, and writes the record as JSON or archive
 * fields. The time and orientation texts are guarded by textMutex_, and their getters return
 * copies, so a reader is unaffected when another thread replaces a text.
 */
#include "KAnalytics/common/KAScreenObject.h"

#include <nlohmann/json.hpp>

#include "KAnalytics/common/KACoderValues.h"
#include "KAnalytics/common/KASystemInfo.h"
#include "KAnalytics/common/KASystemProperties.h"

namespace kanalytics {

std::optional<std::string> KAScreenObject::endTimeString() const {
  std::lock_guard lock(textMutex_);
  return endTimeString_;
}

std::optional<std::string> KAScreenObject::orientation_out() const {
  std::lock_guard lock(textMutex_);
  return orientation_out_;
}

std::optional<std::string> KAScreenObject::startTimeString() const {
  std::lock_guard lock(textMutex_);
  return startTimeString_;
}

void KAScreenObject::setStartTimeString(std::optional<std::string> text) {
  std::lock_guard lock(textMutex_);
  startTimeString_ = std::move(text);
}

std::optional<std::string> KAScreenObject::sessionTimeString() const {
  std::lock_guard lock(textMutex_);
  return sessionTimeString_;
}

void KAScreenObject::setSessionTimeString(std::optional<std::string> text) {
  std::lock_guard lock(textMutex_);
  sessionTimeString_ = std::move(text);
}

// The clock is read once, so the text and the numeric end time describe the same instant.
void KAScreenObject::k_setEndTime() {
  const auto now = KASystemInfo::getTimeinLong();
  {
    // One lock covers both texts, so a writer cannot come between them. It is released before
    // setEndTime, so a reader may briefly see the new text with the old number.
    std::lock_guard lock(textMutex_);
    endTimeString_ = std::to_string(now);
    orientation_out_ = KASystemProperties::phoneOrientation();
  }
  setEndTime(now);
}

nlohmann::json KAScreenObject::jsonify() const {
  // A screen without a name is still reported, under a marker text.
  return {
      {"screenname", screenName_.value_or("##Error##")}, {"starttime", startTime()}, {"endtime", endTime()}};
}

void KAScreenObject::encodeWithCoder(platform::PropertyValue::Dictionary& coder) const {
  KAObject::encodeWithCoder(coder);
  // The name is the one field added to the base record; the time and orientation texts are not
  // written here.
  KACoderValues::setString(coder, "screenName", screenName_);
}

void KAScreenObject::initWithCoder(const platform::PropertyValue::Dictionary& coder) {
  KAObject::initWithCoder(coder);
  screenName_ = KACoderValues::string(coder, "screenName");
}

}  // namespace kanalytics
