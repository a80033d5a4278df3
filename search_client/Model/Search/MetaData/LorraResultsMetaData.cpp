#include "search_client/Model/Search/MetaData/LorraResultsMetaData.h"

#include <utility>

#include "search_client/Model/JSONFieldReader.h"

namespace searchclient {

std::shared_ptr<LorraResultsMetaData> LorraResultsMetaData::fromDictionary(const nlohmann::json& dictionary) {
  const JSONFieldReader fields(dictionary);
  const auto lorraID = fields.number("lorra_id");
  const auto lorraName = fields.text("lorra_name");
  if (!lorraID || !lorraName) return nullptr;
  return std::shared_ptr<LorraResultsMetaData>(
      new LorraResultsMetaData(std::to_string(*lorraID), *lorraName));
}

LorraResultsMetaData::LorraResultsMetaData(std::string accountID, std::string accountDisplayName)
    : SearchResultsMetaData(std::move(accountID), std::move(accountDisplayName)) {}

}  // namespace searchclient
