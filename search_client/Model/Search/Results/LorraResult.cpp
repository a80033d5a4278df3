/*
 * Builds wiki page results from reply items. fromDictionary insists on "lorra_id" alone, and the
 * private constructor then reads each field with a fallback: -1 for numbers, the empty text for
 * the author name, and absence for the decoded texts.
 */
#include "search_client/Model/Search/Results/LorraResult.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/Model/JSONFieldReader.h"
#include "search_client/Model/Search/Results/ResultListParser.h"

namespace searchclient {

SearchResultOutcome<LorraResult> LorraResult::fromDictionary(const nlohmann::json& dictionary) {
  const JSONFieldReader fields(dictionary);
  if (auto missing = fields.firstMissing({"lorra_id"})) return SearchResultError::missingField(*missing);
  return std::shared_ptr<LorraResult>(new LorraResult(fields));
}

SearchResultList<LorraResult> LorraResult::lorraResultsFromResponse(const nlohmann::json& results) {
  return ResultListParser::parse<LorraResult>(results, KSClientServiceNameConstants::Lorra);
}

// "page_id" feeds both the entity id and wikiDocID_, with the same fallback, so the two agree:
// page 42 gives "42" and 42, and no usable number gives "-1" and -1.
LorraResult::LorraResult(const JSONFieldReader& fields)
    : SearchResult(std::to_string(fields.base10("page_id").value_or(-1))),
      wikiDocID_(fields.base10("page_id").value_or(-1)),
      wikiID_(fields.base10("lorra_id").value_or(-1)),
      wikiName_(fields.decodedText("page")),
      wikiAuthor_(fields.textOr("author_name", "")),
      lastModifiedTime_(fields.number("last_modified_time").value_or(-1)),
      wikiType_(fields.base10("type").value_or(-1)),
      wilkiCatID_(fields.base10("lorra_category_id").value_or(-1)),
      authorKUID_(fields.number("author_kuid").value_or(-1)),
      authorDisplayName_(fields.decodedText("author_display_name")),
      lmAuthorDisplayName_(fields.decodedText("lm_author_display_name")) {}

}  // namespace searchclient
