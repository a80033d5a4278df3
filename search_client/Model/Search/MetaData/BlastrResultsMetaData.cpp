/*
 * Turns a module id into account metadata: the id text itself becomes the account id, and a short
 * fixed list supplies the name shown for it.
 */
#include "search_client/Model/Search/MetaData/BlastrResultsMetaData.h"

#include <utility>

#include "search_client/Model/JSONFieldReader.h"

namespace searchclient {
namespace {

std::string displayNameOf(const std::string& moduleID) {
  if (moduleID == "1") return "Campaigns";
  if (moduleID == "2") return "Subscribers";
  if (moduleID == "3") return "Lists";
  // An id outside the list, such as "4", is still accepted and gets a single space as its name.
  return " ";
}

}  // namespace

std::shared_ptr<BlastrResultsMetaData> BlastrResultsMetaData::fromDictionary(
    const nlohmann::json& dictionary) {
  const auto moduleID = JSONFieldReader(dictionary).text("module_id");
  if (!moduleID) return nullptr;
  return std::shared_ptr<BlastrResultsMetaData>(
      new BlastrResultsMetaData(*moduleID, displayNameOf(*moduleID)));
}

BlastrResultsMetaData::BlastrResultsMetaData(std::string accountID, std::string accountDisplayName)
    : SearchResultsMetaData(std::move(accountID), std::move(accountDisplayName)) {}

}  // namespace searchclient
