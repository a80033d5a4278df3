/*
 * Hands the reader to the constructor only after isComplete has accepted that same reader, and
 * gives an empty pointer when it has not.
 */
#include "search_client/Model/Search/MetaData/BillrResultsMetaData.h"

#include "search_client/Model/JSONFieldReader.h"

namespace searchclient {

std::shared_ptr<BillrResultsMetaData> BillrResultsMetaData::fromDictionary(const nlohmann::json& dictionary) {
  const JSONFieldReader fields(dictionary);
  if (!isComplete(fields)) return nullptr;
  return std::shared_ptr<BillrResultsMetaData>(new BillrResultsMetaData(fields));
}

}  // namespace searchclient
