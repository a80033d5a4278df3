// Answers of the analytics server, reduced the way the SDK's callers read them.
#include <nlohmann/json.hpp>

#include "KAnalytics/common/KANetworking.h"
#include "KAnalytics/common/KAPIManager.h"
#include "fuzz/FuzzInput.h"
#include "platform/foundation/BoundedJSON.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto object = platform::BoundedJSON::parse(keyvantfuzz::textOf(data, size));
  if (object.is_discarded()) return 0;
  kanalytics::KANetworking::isSuccessStatus(object);
  kanalytics::KAPIManager::parseData(object);
  return 0;
}
