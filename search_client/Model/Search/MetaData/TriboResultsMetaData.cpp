/*
 * Builds a network record from a JSON dictionary, or gives a null pointer when a required text is
 * lacking.
 */
#include "search_client/Model/Search/MetaData/TriboResultsMetaData.h"

#include <utility>

#include "search_client/Model/JSONFieldReader.h"

namespace searchclient {

std::shared_ptr<TriboResultsMetaData> TriboResultsMetaData::fromDictionary(const nlohmann::json& dictionary) {
  const JSONFieldReader fields(dictionary);
  // Both reads below dereference their optional, so this check has to come first.
  if (fields.firstMissingText({"network_id", "network_name"})) return nullptr;
  // The constructor is private and so out of reach of std::make_shared.
  return std::shared_ptr<TriboResultsMetaData>(
      new TriboResultsMetaData(*fields.text("network_id"), *fields.text("network_name")));
}

TriboResultsMetaData::TriboResultsMetaData(std::string accountID, std::string accountDisplayName)
    : SearchResultsMetaData(std::move(accountID), std::move(accountDisplayName)) {}

}  // namespace searchclient
