#pragma once

#include "search_client/Search/SearchReplyParser.h"

namespace searchclient {

// Reads every service's records and metadata out of the search server's replies.
class KSSearchReplyParser : public SearchReplyParser {
 public:
  SearchResultsOutcome searchResultsFromResponse(const std::string& searchString,
                                                 const nlohmann::json& results) const override;
  // The reporting service's metadata is not read from a stream.
  ServiceBlock streamedServiceResults(const std::string& serviceName,
                                      const nlohmann::json& block) const override;
};

}  // namespace searchclient
