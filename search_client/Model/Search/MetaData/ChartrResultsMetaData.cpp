/*
 * Reads a workspace's id and name from a JSON object and passes them to the base class as account
 * id and display name, giving an empty pointer when either is unusable.
 */
#include "search_client/Model/Search/MetaData/ChartrResultsMetaData.h"

#include <utility>

#include "search_client/Model/JSONFieldReader.h"

namespace searchclient {

std::shared_ptr<ChartrResultsMetaData> ChartrResultsMetaData::fromDictionary(
    const nlohmann::json& dictionary) {
  const JSONFieldReader fields(dictionary);
  const auto workspaceID = fields.base10("workspace_id");
  const auto workspaceName = fields.text("workspace_name");
  if (!workspaceID || !workspaceName) return nullptr;
  // The id is parsed and printed again, so texts that parse to the same number give the same
  // account id.
  return std::shared_ptr<ChartrResultsMetaData>(
      new ChartrResultsMetaData(std::to_string(*workspaceID), *workspaceName));
}

ChartrResultsMetaData::ChartrResultsMetaData(std::string accountID, std::string accountDisplayName)
    : SearchResultsMetaData(std::move(accountID), std::move(accountDisplayName)) {}

}  // namespace searchclient
