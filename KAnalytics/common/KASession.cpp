/*
 * Holds one session's times, network state, battery level and system properties, and turns them
 * into JSON or an archive dictionary. The static functions hand start and end times to the shared
 * record queue, which keeps the current session. Ending has a fixed order: the review rules get
 * the length while the session is still open, then the queue closes it.
 */
#include "KAnalytics/common/KASession.h"

#include <nlohmann/json.hpp>

#include "KAnalytics/common/KACoderValues.h"
#include "KAnalytics/common/KAGlobalQueue.h"
#include "KAnalytics/common/KAStoreReviewManager.h"
#include "KAnalytics/common/KANetworking.h"
#include "KAnalytics/common/KASystemProperties.h"

namespace kanalytics {

// Network, battery and system properties are sampled once here, so they describe the moment the
// session object was made.
KASession::KASession(std::int64_t startTime, bool /*asCurrentSession*/)
    : internetStatus_(KANetworking::sharedManager().isReachable() ? "1" : "0"),
      batterystatus_in_(KASystemProperties::batteryLevel()),
      systemProperties_(KASystemProperties::allProperties()),
      isCurrentSession_(true) {
  setStartTime(startTime);
}

std::string KASession::type() const {
  std::lock_guard lock(typeMutex_);
  return type_;
}

void KASession::session_setEndTime(std::int64_t endTime) {
  {
    // The string needs the mutex because type() may read it from another thread; the current flag
    // is atomic instead.
    std::lock_guard lock(typeMutex_);
    type_ = "0";
  }
  isCurrentSession_ = false;
  setEndTime(endTime);
}

void KASession::startWithTime(std::int64_t time) { KAGlobalQueue::sharedQueue()->startWithTime(time); }

void KASession::endWithTime(std::int64_t time) {
  // An end time of 0 means still open, so a session already closed is not counted again. A length
  // of 95,500 ms is passed on as 95 s.
  if (const auto session = KAGlobalQueue::sharedQueue()->currentSession(); session && session->endTime() == 0) {
    KAStoreReviewManager::getInstance().incrementSessionHitCount((time - session->startTime()) / 1000);
  }
  setCurrentSessionEndTime(time);
}

void KASession::setCurrentSessionEndTime(std::int64_t time) {
  KAGlobalQueue::sharedQueue()->endWithTime(time);
}

nlohmann::json KASession::jsonify() const {
  nlohmann::json json = {{"starttime", startTime()},
                         {"endtime", endTime()},
                         {"wifistatus", internetStatus_.empty() ? "N/A" : internetStatus_},
                         {"batterystatus_in", batterystatus_in_.empty() ? "N/A" : batterystatus_in_}};
  KASystemProperties::addSessionProperties(json);
  return json;
}

void KASession::encodeWithCoder(platform::PropertyValue::Dictionary& coder) const {
  KAObject::encodeWithCoder(coder);
  coder["properties"] = systemProperties_;
  coder["isCurrentSession"] = isCurrentSession();
  coder["type"] = type();
  coder["internetStatus"] = internetStatus_;
}

void KASession::initWithCoder(const platform::PropertyValue::Dictionary& coder) {
  KAObject::initWithCoder(coder);
  systemProperties_ = KACoderValues::dictionary(coder, "properties");
  isCurrentSession_ = KACoderValues::boolean(coder, "isCurrentSession");
  type_ = KACoderValues::string(coder, "type").value_or("");
  internetStatus_ = KACoderValues::string(coder, "internetStatus").value_or("");
  // The archive holds no battery level, so a restored session shows "N/A" for it in jsonify.
  batterystatus_in_.clear();
}

}  // namespace kanalytics
