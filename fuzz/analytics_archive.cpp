// Record archives of the analytics SDK, read back from files an earlier process wrote. The input is
// the archive's value in JSON form; the byte encoding itself is the keyed_archive target's.
#include <nlohmann/json.hpp>

#include "KAnalytics/common/KAPayloadObject.h"
#include "KAnalytics/common/KARecordArchive.h"
#include "fuzz/FuzzInput.h"
#include "platform/foundation/PropertyValue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto json = nlohmann::json::parse(keyvantfuzz::textOf(data, size), nullptr, false);
  if (json.is_discarded()) return 0;
  const auto value = platform::PropertyValue::fromJson(json);
  if (!value || !value->arrayValue()) return 0;
  for (const auto& entry : *value->arrayValue()) {
    const auto payload = kanalytics::KAPayloadObject::initWithCoder(entry);
    if (!payload) continue;
    for (const auto& record : payload->payloadObjectsArray()) {
      record->jsonify();
      kanalytics::KARecordArchive::decode(kanalytics::KARecordArchive::encode(*record));
    }
  }
  return 0;
}
