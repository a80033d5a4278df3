#pragma once

#include "search_client/Search/SearchReplyParser.h"

namespace searchclient {

// Keeps replies as the server sent them, without reading any service's records.
class RawSearchReplyParser : public SearchReplyParser {
 public:
  SearchResultsOutcome searchResultsFromResponse(const std::string& searchString,
                                                 const nlohmann::json& results) const override;
  ServiceBlock streamedServiceResults(const std::string& serviceName,
                                      const nlohmann::json& block) const override;
};

}  // namespace searchclient
