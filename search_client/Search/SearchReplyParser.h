#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <variant>
#include <vector>

#include "search_client/Model/Search/Results/SearchResponseFormatError.h"

namespace searchclient {

class SearchResult;
class SearchResults;
class SearchResultsMetaData;

// Turns the search server's replies into result records; the search families hand every reply here.
class SearchReplyParser {
 public:
  using SearchResultsOutcome = std::variant<std::shared_ptr<SearchResults>, SearchResponseFormatError>;
  // One service's part of a streamed search.
  struct ServiceBlock {
    std::vector<std::shared_ptr<SearchResult>> results;
    std::shared_ptr<SearchResultsMetaData> metaData;
  };

  // The parser the search families use unless given another.
  static std::shared_ptr<const SearchReplyParser> defaultParser();

  virtual ~SearchReplyParser() = default;

  // The "results" object of a unified search reply, every service and portal of it; a malformed
  // service block fails the whole parse.
  virtual SearchResultsOutcome searchResultsFromResponse(const std::string& searchString,
                                                         const nlohmann::json& results) const = 0;
  // The block of one service of a streamed search, a JSON object.
  virtual ServiceBlock streamedServiceResults(const std::string& serviceName,
                                              const nlohmann::json& block) const = 0;
};

}  // namespace searchclient
