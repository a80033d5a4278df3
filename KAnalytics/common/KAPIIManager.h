#pragma once

#include <cstdint>
#include <mutex>
#include <string>

namespace kanalytics {

// The identity and consent store: the current user's key, storage id, analytics ids and whether
// records may be collected for that user.
class KAPIIManager {
 public:
  static constexpr const char* kDefaultUser = "default";

  // The analytics host when the configuration names none; nothing answers there.
  static constexpr const char* kDefaultAnalyticsHost = "analytics.kelo.example.com";

  static KAPIIManager& sharedManager();

  std::string mam() const;
  std::int64_t kauid() const;
  std::int64_t getCurrentMamId() const;
  std::int64_t regDeviceId() const;
  bool shouldCollectData() const;
  bool shouldSendPersonalizedData() const;
  // The analytics host for a directory id: the configured one, else the default.
  std::string getDCInfoForKey(const std::string& key) const;

  void setCurrentUser(std::string mam, std::int64_t mamId);
  void setKauid(std::int64_t value);
  void setRegDeviceId(std::int64_t value);
  // 1 lets the SDK collect for the current user; any other value stops it.
  void setTrackingStatus(std::int64_t status);
  std::int64_t trackingStatus() const;
  void setServerURL(std::string host);
  // Back to a fresh installation's default user, for a new process in tests.
  void reset();

 private:
  mutable std::mutex mutex_;
  std::string mam_ = kDefaultUser;
  std::int64_t mamId_ = 0;
  std::int64_t kauid_ = 0;
  std::int64_t regDeviceId_ = 0;
  std::int64_t trackingStatus_ = 1;
  std::string serverURL_;
};

}  // namespace kanalytics
