/*
 * Builds help-article records from JSON, singly or from a whole response through the shared list
 * parser. The path and service name are required; the summary is converted from HTML as the record
 * is built, so readers get the finished text.
 */
#include "search_client/Model/Search/Results/HelpPagesResult.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/Model/JSONFieldReader.h"
#include "search_client/Model/Search/Results/ResultListParser.h"
#include "search_client/Utils/HTMLTextImporter.h"

namespace searchclient {
namespace {

// Decodes a summary when there is one; an absent one stays absent and does not become an empty
// text.
std::optional<std::string> plainSummaryOf(const JSONFieldReader& fields) {
  const auto summary = fields.text("sm");
  return summary ? std::optional<std::string>(HTMLTextImporter::htmlDecoded(*summary)) : std::nullopt;
}

bool calloutSupportedOf(const JSONFieldReader& fields) {
  // Pages support a callout unless the server says otherwise in text.
  const auto flag = fields.text("callout_supported_page");
  // With the flag present, "1" alone means yes: "0" and "true" both give false.
  return !flag || *flag == "1";
}

}  // namespace

SearchResultOutcome<HelpPagesResult> HelpPagesResult::fromDictionary(const nlohmann::json& dictionary) {
  const JSONFieldReader fields(dictionary);
  if (auto missing = fields.firstMissing({"path", "service_name"}))
    return SearchResultError::missingField(*missing);
  return std::shared_ptr<HelpPagesResult>(new HelpPagesResult(fields));
}

SearchResultList<HelpPagesResult> HelpPagesResult::helpPageResultsFromResponse(
    const nlohmann::json& results) {
  return ResultListParser::parse<HelpPagesResult>(results, KSClientServiceNameConstants::HelpPages);
}

// The path serves as both entity id and webSitePath_. The empty fallbacks cover required keys that
// are present without holding text.
HelpPagesResult::HelpPagesResult(const JSONFieldReader& fields)
    : SearchResult(fields.textOr("path", "")),
      webSitePath_(fields.textOr("path", "")),
      summary_(plainSummaryOf(fields)),
      serviceName_(fields.textOr("service_name", "")),
      title_(fields.text("title")),
      isCalloutSupportedPage_(calloutSupportedOf(fields)),
      articleID_(fields.text("article_id")) {}

}  // namespace searchclient
