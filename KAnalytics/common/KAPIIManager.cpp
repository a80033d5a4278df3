#include "KAnalytics/common/KAPIIManager.h"

namespace kanalytics {

KAPIIManager& KAPIIManager::sharedManager() {
  static KAPIIManager manager;
  return manager;
}

std::string KAPIIManager::mam() const {
  std::lock_guard lock(mutex_);
  return mam_;
}

std::int64_t KAPIIManager::kauid() const {
  std::lock_guard lock(mutex_);
  return kauid_;
}

std::int64_t KAPIIManager::getCurrentMamId() const {
  std::lock_guard lock(mutex_);
  return mamId_;
}

std::int64_t KAPIIManager::regDeviceId() const {
  std::lock_guard lock(mutex_);
  return regDeviceId_;
}

bool KAPIIManager::shouldCollectData() const { return trackingStatus() == 1; }

std::int64_t KAPIIManager::trackingStatus() const {
  std::lock_guard lock(mutex_);
  return trackingStatus_;
}

bool KAPIIManager::shouldSendPersonalizedData() const { return shouldCollectData(); }

std::string KAPIIManager::getDCInfoForKey(const std::string& /*key*/) const {
  std::lock_guard lock(mutex_);
  return serverURL_.empty() ? kDefaultAnalyticsHost : serverURL_;
}

void KAPIIManager::setServerURL(std::string host) {
  std::lock_guard lock(mutex_);
  serverURL_ = std::move(host);
}

void KAPIIManager::setCurrentUser(std::string mam, std::int64_t mamId) {
  std::lock_guard lock(mutex_);
  mam_ = std::move(mam);
  mamId_ = mamId;
}

void KAPIIManager::setKauid(std::int64_t value) {
  std::lock_guard lock(mutex_);
  kauid_ = value;
}

void KAPIIManager::setRegDeviceId(std::int64_t value) {
  std::lock_guard lock(mutex_);
  regDeviceId_ = value;
}

void KAPIIManager::setTrackingStatus(std::int64_t status) {
  std::lock_guard lock(mutex_);
  trackingStatus_ = status;
}

void KAPIIManager::reset() {
  std::lock_guard lock(mutex_);
  mam_ = kDefaultUser;
  mamId_ = 0;
  kauid_ = 0;
  regDeviceId_ = 0;
  trackingStatus_ = 1;
  serverURL_.clear();
}

}  // namespace kanalytics
