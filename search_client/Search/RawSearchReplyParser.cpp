/*
 * Wraps replies in raw records instead of interpreting them: a unified "results" object becomes
 * one RawSearchResults, and a streamed block becomes one RawSearchResult per item. Metadata stays
 * null for streamed blocks.
 */
#include "search_client/Search/RawSearchReplyParser.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "search_client/Search/RawSearchResult.h"
#include "search_client/Search/RawSearchResults.h"

namespace searchclient {

SearchReplyParser::SearchResultsOutcome RawSearchReplyParser::searchResultsFromResponse(
    const std::string& searchString, const nlohmann::json& results) const {
  return std::make_shared<RawSearchResults>(searchString, results);
}

SearchReplyParser::ServiceBlock RawSearchReplyParser::streamedServiceResults(
    const std::string&, const nlohmann::json& block) const {
  ServiceBlock parsed;
  const auto items = block.find("results");
  // One item that is not an object drops the whole list: two objects and a number give no records,
  // not two.
  if (items == block.end() || !items->is_array() ||
      !std::all_of(items->begin(), items->end(), [](const auto& item) { return item.is_object(); })) {
    return parsed;
  }
  for (const auto& item : *items) parsed.results.push_back(std::make_shared<RawSearchResult>(item));
  return parsed;
}

}  // namespace searchclient
