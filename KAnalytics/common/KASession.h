#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "KAnalytics/common/KAObject.h"

namespace kanalytics {

// One foreground session of the app; "1" while current, "0" once ended.
class KASession : public KAObject {
 public:
  static constexpr const char* kArchiveClassName = "KASession";

  KASession() = default;
  // Always becomes the current session; the flag is kept for the callers' sake only.
  KASession(std::int64_t startTime, bool asCurrentSession);

  std::string type() const;
  const std::string& internetStatus() const { return internetStatus_; }
  const std::string& batterystatus_in() const { return batterystatus_in_; }
  const platform::PropertyValue::Dictionary& systemProperties() const { return systemProperties_; }
  bool isCurrentSession() const { return isCurrentSession_; }

  void session_setEndTime(std::int64_t endTime);

  // The record queue opens and closes its current session.
  static void startWithTime(std::int64_t time);
  // Passes the session's length in whole seconds to the review rules, then closes it.
  static void endWithTime(std::int64_t time);
  static void setCurrentSessionEndTime(std::int64_t time);

  const char* archiveClassName() const override { return kArchiveClassName; }
  nlohmann::json jsonify() const override;
  void encodeWithCoder(platform::PropertyValue::Dictionary& coder) const override;
  void initWithCoder(const platform::PropertyValue::Dictionary& coder) override;

 private:
  mutable std::mutex typeMutex_;
  std::string type_ = "1";
  std::string internetStatus_ = "0";
  std::string batterystatus_in_;
  platform::PropertyValue::Dictionary systemProperties_;
  std::atomic<bool> isCurrentSession_{false};
};

}  // namespace kanalytics
