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

  static KAPIIManager& sharedManager();

  std::string mam() const;
  std::int64_t kauid() const;
  std::int64_t getCurrentMamId() const;
  std::int64_t regDeviceId() const;
  bool shouldCollectData() const;

  void setCurrentUser(std::string mam, std::int64_t mamId);
  void setKauid(std::int64_t value);
  void setRegDeviceId(std::int64_t value);
  void setShouldCollectData(bool value);
  // Back to a fresh installation's default user, for a new process in tests.
  void reset();

 private:
  mutable std::mutex mutex_;
  std::string mam_ = kDefaultUser;
  std::int64_t mamId_ = 0;
  std::int64_t kauid_ = 0;
  std::int64_t regDeviceId_ = 0;
  bool shouldCollectData_ = true;
};

}  // namespace kanalytics
