#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "KAnalytics/common/KAObject.h"

namespace kanalytics {

// The archived form of one record queue: its records with the device information of the moment.
class KAPayloadObject {
 public:
  using Records = std::vector<std::shared_ptr<KAObject>>;

  KAPayloadObject(Records payload, platform::PropertyValue::Dictionary deviceInfo, int type)
      : deviceInfo_(std::move(deviceInfo)), payloadObjectsArray_(std::move(payload)), type_(type) {}

  const platform::PropertyValue::Dictionary& deviceInfo() const { return deviceInfo_; }
  const Records& payloadObjectsArray() const { return payloadObjectsArray_; }
  int type() const { return type_; }
  bool isSynced() const { return isSynced_; }
  void setIsSynced(bool value) { isSynced_ = value; }

  // The storage id whose archive file already holds this payload; kept by the record queue under
  // its lock, so that a later archive adds only what the file lacks.
  const std::optional<std::int64_t>& archivedUnder() const { return archivedUnder_; }
  void setArchivedUnder(std::int64_t mamId) { archivedUnder_ = mamId; }

  platform::PropertyValue encodeWithCoder() const;
  // Absent when the value is not a payload; records of unknown classes are left out.
  static std::shared_ptr<KAPayloadObject> initWithCoder(const platform::PropertyValue& value);

 private:
  platform::PropertyValue::Dictionary deviceInfo_;
  Records payloadObjectsArray_;
  std::atomic<int> type_;
  std::atomic<bool> isSynced_{false};
  std::optional<std::int64_t> archivedUnder_;
};

}  // namespace kanalytics
