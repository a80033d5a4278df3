/*
 * Stamps each analytics record with its device, user and start time, and moves the base fields to
 * and from a dictionary for archiving. The keys encodeWithCoder writes must match the ones
 * initWithCoder reads, or a field comes back empty or zero.
 */
#include "KAnalytics/common/KAObject.h"

#include "KAnalytics/common/KACoderValues.h"
#include "KAnalytics/common/KAEngine.h"
#include "KAnalytics/common/KAPIIManager.h"
#include "KAnalytics/common/KASystemInfo.h"
#include "KAnalytics/common/KASystemProperties.h"

namespace kanalytics {

KAObject::KAObject()
    : deviceInfo_(KASystemProperties::deviceInfo()),
      userID_(KAPIIManager::getInstance().mam()),
      KUID_(KAEngine::getInstance().kuid()),
      kauid_(KAPIIManager::getInstance().kauid()),
      startTime_(KASystemInfo::getTimeinLong()) {}

void KAObject::encodeWithCoder(platform::PropertyValue::Dictionary& coder) const {
  coder["isSyncing"] = isSyncing();
  coder["deviceInfo"] = deviceInfo_;
  coder["email_id"] = userID_;
  coder["kuid"] = KUID_;
  coder["startTime"] = startTime();
  coder["endTime"] = endTime();
}

// The archived values replace the constructor's stamps, so a restored record keeps the user id and
// times it was archived with.
void KAObject::initWithCoder(const platform::PropertyValue::Dictionary& coder) {
  setIsSyncing(KACoderValues::boolean(coder, "isSyncing"));
  deviceInfo_ = KACoderValues::dictionary(coder, "deviceInfo");
  userID_ = KACoderValues::string(coder, "email_id").value_or("");
  KUID_ = KACoderValues::integer(coder, "kuid");
  setStartTime(KACoderValues::integer(coder, "startTime"));
  setEndTime(KACoderValues::integer(coder, "endTime"));
}

}  // namespace kanalytics
