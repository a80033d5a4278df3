#pragma once

#include <atomic>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/foundation/PropertyValue.h"

namespace kanalytics {

// The base of every analytics record: who and what device made it, when, and whether it is in an
// upload batch right now. The marks and times are atomic because the upload reads them from the
// network queue while the record queue writes them.
class KAObject {
 public:
  // Stamps the device information, the current user and now as the start time; end time 0 (open).
  KAObject();
  virtual ~KAObject() = default;
  KAObject(const KAObject&) = delete;
  KAObject& operator=(const KAObject&) = delete;

  bool isSyncing() const { return isSyncing_; }
  void setIsSyncing(bool value) { isSyncing_ = value; }
  std::int64_t startTime() const { return startTime_; }
  void setStartTime(std::int64_t value) { startTime_ = value; }
  std::int64_t endTime() const { return endTime_; }
  void setEndTime(std::int64_t value) { endTime_ = value; }

  const platform::PropertyValue::Dictionary& deviceInfo() const { return deviceInfo_; }
  const std::string& userID() const { return userID_; }
  std::int64_t KUID() const { return KUID_; }
  std::int64_t kauid() const { return kauid_; }

  // The name the archive files know this record's class by.
  virtual const char* archiveClassName() const = 0;
  // The record as one entry of an upload batch.
  virtual nlohmann::json jsonify() const = 0;
  // Writes the base keys; subclasses add their own after them.
  virtual void encodeWithCoder(platform::PropertyValue::Dictionary& coder) const;
  // Reads back what encodeWithCoder wrote into a freshly made record; absent keys read as 0/NO/nil.
  virtual void initWithCoder(const platform::PropertyValue::Dictionary& coder);

 private:
  std::atomic<bool> isSyncing_{false};
  platform::PropertyValue::Dictionary deviceInfo_;
  std::string userID_;
  std::int64_t KUID_ = 0;
  std::int64_t kauid_ = 0;
  std::atomic<std::int64_t> startTime_{0};
  std::atomic<std::int64_t> endTime_{0};
};

}  // namespace kanalytics
