/*
 * Delegates replies to the model classes: a unified reply goes whole to SearchResults, a streamed
 * block to the parser registered for its service.
 */
#include "search_client/Search/KSSearchReplyParser.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/Model/Search/Results/SearchResults.h"
#include "search_client/Model/Search/Results/ServiceBlockParser.h"

namespace searchclient {

SearchReplyParser::SearchResultsOutcome KSSearchReplyParser::searchResultsFromResponse(
    const std::string& searchString, const nlohmann::json& results) const {
  return SearchResults::searchResultsFromResponse(searchString, results);
}

SearchReplyParser::ServiceBlock KSSearchReplyParser::streamedServiceResults(
    const std::string& serviceName, const nlohmann::json& block) const {
  const auto* parser = ServiceBlockParser::forService(serviceName);
  // A service without a parser gives no records and null metadata, not an error.
  if (!parser) return {};
  // The flag is false for Chartr alone.
  auto parsed = parser->parse(block, serviceName != KSClientServiceNameConstants::Chartr);
  return {std::move(parsed.results), std::move(parsed.metaData)};
}

}  // namespace searchclient
