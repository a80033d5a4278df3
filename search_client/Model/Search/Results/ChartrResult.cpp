/*
 * Builds reporting-view records from JSON, singly or from a whole response through the shared list
 * parser. Just the view id is required, and the view's type text is turned into an enum value on
 * the way in.
 */
#include "search_client/Model/Search/Results/ChartrResult.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/Model/JSONFieldReader.h"
#include "search_client/Model/Search/Results/ResultListParser.h"

namespace searchclient {

SearchResultOutcome<ChartrResult> ChartrResult::fromDictionary(const nlohmann::json& dictionary) {
  const JSONFieldReader fields(dictionary);
  if (auto missing = fields.firstMissing({"vId"})) return SearchResultError::missingField(*missing);
  return std::shared_ptr<ChartrResult>(new ChartrResult(fields));
}

SearchResultList<ChartrResult> ChartrResult::chartrResultsFromResponse(const nlohmann::json& results) {
  return ResultListParser::parse<ChartrResult>(results, KSClientServiceNameConstants::Chartr);
}

// The same fallback serves the entity id and viewID_, so an id that is present but not readable as
// a number gives "-1" and -1. A missing type text needs no check here, because the conversion
// answers `other`.
ChartrResult::ChartrResult(const JSONFieldReader& fields)
    : SearchResult(std::to_string(fields.base10("vId").value_or(-1))),
      viewID_(fields.base10("vId").value_or(-1)),
      viewName_(fields.textOr("vN", "")),
      viewType_(chartrViewTypeFromText(fields.text("ty"))),
      lastModifiedTime_(fields.base10("mT")),
      modifierName_(fields.text("auth")),
      modifierKUID_(fields.number("mKUID")),
      modifierEmail_(fields.text("mBy")) {}

}  // namespace searchclient
