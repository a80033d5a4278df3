/*
 * Builds low-code application records from JSON, one at a time or from a whole response through
 * the shared list parser. The application id is the one required key; other texts fall back to
 * empty or absent.
 */
#include "search_client/Model/Search/Results/BuildrResult.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/Model/JSONFieldReader.h"
#include "search_client/Model/Search/Results/ResultListParser.h"

namespace searchclient {

SearchResultOutcome<BuildrResult> BuildrResult::fromDictionary(const nlohmann::json& dictionary) {
  const JSONFieldReader fields(dictionary);
  // Tests presence alone, so the constructor still needs a fallback for an id that does not read
  // as a number.
  if (auto missing = fields.firstMissing({"aId"})) return SearchResultError::missingField(*missing);
  return std::shared_ptr<BuildrResult>(new BuildrResult(fields));
}

SearchResultList<BuildrResult> BuildrResult::buildrResultsFromResponse(const nlohmann::json& results) {
  return ResultListParser::parse<BuildrResult>(results, KSClientServiceNameConstants::Buildr);
}

// The id is read twice with the same fallback, so the entity id and appID_ agree: 42 gives "42"
// and 42, an unreadable value "-1" and -1. A missing category becomes 0, which lies outside 1 to 4
// and leaves appCategory_ empty.
BuildrResult::BuildrResult(const JSONFieldReader& fields)
    : SearchResult(std::to_string(fields.base10("aId").value_or(-1))),
      appID_(fields.base10("aId").value_or(-1)),
      linkName_(fields.textOr("lN", "")),
      applicationName_(fields.textOr("aN", "")),
      authorName_(fields.textOr("auth", "")),
      authorKUID_(fields.base10("kuid")),
      appCategory_(buildrAppCategoryFromRawValue(fields.base10("cg").value_or(0))),
      creationTime_(fields.textOr("time", "")),
      scopeName_(fields.nonEmptyText("sN")) {}

}  // namespace searchclient
