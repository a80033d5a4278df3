/*
 * Checks the reader first because the inherited constructor expects complete fields and would
 * store empty texts in place of missing ones.
 */
#include "search_client/Model/Search/MetaData/LedgrResultsMetaData.h"

#include "search_client/Model/JSONFieldReader.h"

namespace searchclient {

std::shared_ptr<LedgrResultsMetaData> LedgrResultsMetaData::fromDictionary(const nlohmann::json& dictionary) {
  const JSONFieldReader fields(dictionary);
  if (!isComplete(fields)) return nullptr;
  return std::shared_ptr<LedgrResultsMetaData>(new LedgrResultsMetaData(fields));
}

}  // namespace searchclient
