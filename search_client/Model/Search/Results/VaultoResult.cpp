/*
 * Builds file and folder records from the JSON objects of a reply. No key is required, so
 * fromDictionary constructs the record without a check, and absent texts stay empty optionals.
 */
#include "search_client/Model/Search/Results/VaultoResult.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/Model/JSONFieldReader.h"
#include "search_client/Model/Search/Results/ResultListParser.h"

namespace searchclient {
namespace {

// Keeps a missing icon apart from an unknown one: no text gives an empty optional, while a text
// outside the icon table gives `other`.
std::optional<VaultoIconType> iconTypeOf(const JSONFieldReader& fields) {
  const auto icon = fields.text("icon");
  return icon ? std::optional<VaultoIconType>(getVaultoIconType(*icon)) : std::nullopt;
}

}  // namespace

SearchResultOutcome<VaultoResult> VaultoResult::fromDictionary(const nlohmann::json& dictionary) {
  return std::shared_ptr<VaultoResult>(new VaultoResult(JSONFieldReader(dictionary)));
}

SearchResultList<VaultoResult> VaultoResult::vaultoResultsFromResponse(const nlohmann::json& results) {
  return ResultListParser::parse<VaultoResult>(results, KSClientServiceNameConstants::Vaulto);
}

// Only the entity id falls back to "0"; docID_ is read from the same key but stays empty, so it
// still shows that the id was missing.
VaultoResult::VaultoResult(const JSONFieldReader& fields)
    : SearchResult(fields.textOr("documentId", "0")),
      title_(fields.text("documentName")),
      time_(fields.base10("time")),
      author_(fields.text("author")),
      folderID_(fields.text("folderId")),
      docID_(fields.text("documentId")),
      teamID_(fields.text("teamId")),
      downloadURL_(fields.text("downloadURL")),
      iconType_(iconTypeOf(fields)),
      isFolder_(fields.isTrueText("isFolder")),
      type_(fields.text("type")),
      serviceType_(fields.text("serviceType")) {}

}  // namespace searchclient
