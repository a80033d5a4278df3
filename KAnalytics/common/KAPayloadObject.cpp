/*
 * Converts a record queue to and from the property value kept in its archive. Encoding hands the
 * records to KARecordArchive and adds the device information, the synced flag and a class name;
 * decoding checks that name before reading the rest.
 */
#include "KAnalytics/common/KAPayloadObject.h"

#include "KAnalytics/common/KACoderValues.h"
#include "KAnalytics/common/KARecordArchive.h"

namespace kanalytics {
namespace {

constexpr const char* kPayloadClassName = "KAPayloadObject";

}  // namespace

platform::PropertyValue KAPayloadObject::encodeWithCoder() const {
  platform::PropertyValue::Array records;
  for (const auto& record : payloadObjectsArray_) records.push_back(KARecordArchive::encode(*record));
  return platform::PropertyValue::Dictionary{{KARecordArchive::kClassKey, kPayloadClassName},
                                             {"deviceInfo", deviceInfo_},
                                             {"payload", std::move(records)},
                                             {"isSynced", isSynced()}};
}

// A wrong or missing class name rejects the whole value, whereas a missing "payload" gives a
// payload without records.
std::shared_ptr<KAPayloadObject> KAPayloadObject::initWithCoder(const platform::PropertyValue& value) {
  const auto* coder = value.dictionaryValue();
  const auto* className = value.valueForKey(KARecordArchive::kClassKey);
  if (!coder || !className || !className->stringValue() || *className->stringValue() != kPayloadClassName) {
    return nullptr;
  }
  Records records;
  if (const auto* archived = value.valueForKey("payload"); archived && archived->arrayValue()) {
    for (const auto& entry : *archived->arrayValue()) {
      // An entry that cannot be decoded is skipped, so one unknown record does not cost the
      // others.
      if (auto record = KARecordArchive::decode(entry)) records.push_back(std::move(record));
    }
  }
  // The type is not archived, so a decoded payload has type 0.
  auto payload = std::make_shared<KAPayloadObject>(std::move(records),
                                                   KACoderValues::dictionary(*coder, "deviceInfo"), 0);
  payload->setIsSynced(KACoderValues::boolean(*coder, "isSynced"));
  return payload;
}

}  // namespace kanalytics
