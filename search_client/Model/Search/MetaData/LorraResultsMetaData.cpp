#include "search_client/Model/Search/MetaData/LorraResultsMetaData.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "search_client/Model/JSONFieldReader.h"

namespace searchclient {

std::shared_ptr<LorraResultsMetaData> LorraResultsMetaData::fromDictionary(const nlohmann::json& dictionary) {
  const JSONFieldReader fields(dictionary);
  // A wiki the server names without its id is still the portal's wiki: its id reads 0.
  const auto lorraID = fields.has("lorra_id") ? fields.number("lorra_id") : std::optional<std::int64_t>(0);
  const auto lorraName = fields.text("lorra_name");
  if (!lorraID || !lorraName) return nullptr;
  return std::shared_ptr<LorraResultsMetaData>(
      new LorraResultsMetaData(std::to_string(*lorraID), *lorraName));
}

LorraResultsMetaData::LorraResultsMetaData(std::string accountID, std::string accountDisplayName)
    : SearchResultsMetaData(std::move(accountID), std::move(accountDisplayName)) {}

}  // namespace searchclient
