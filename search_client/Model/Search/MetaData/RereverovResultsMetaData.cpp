/*
 * Takes the account id from a single text member and gives an empty pointer without it.
 */
#include "search_client/Model/Search/MetaData/RereverovResultsMetaData.h"

#include <utility>

#include "search_client/Model/JSONFieldReader.h"

namespace searchclient {

std::shared_ptr<RereverovResultsMetaData> RereverovResultsMetaData::fromDictionary(
    const nlohmann::json& dictionary) {
  const auto accountID = JSONFieldReader(dictionary).text("account_id");
  if (!accountID) return nullptr;
  // No name is read from the dictionary; the single space keeps the display name present rather
  // than absent.
  return std::shared_ptr<RereverovResultsMetaData>(new RereverovResultsMetaData(*accountID, " "));
}

RereverovResultsMetaData::RereverovResultsMetaData(std::string accountID, std::string accountDisplayName)
    : SearchResultsMetaData(std::move(accountID), std::move(accountDisplayName)) {}

}  // namespace searchclient
