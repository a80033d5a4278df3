#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string_view>
#include <vector>

#include "search_client/Model/Search/Results/FailedSearchResult.h"
#include "search_client/Model/Search/Results/SearchResultList.h"

namespace searchclient {

class SearchResult;
class SearchResultsMetaData;

// The parse entry and metadata class of one service, as a search reply's blocks need them. One
// instance per service that a reply may carry.
class ServiceBlockParser {
 public:
  using ItemParser = SearchResultList<SearchResult> (*)(const nlohmann::json& items);
  using MetaDataParser = std::shared_ptr<SearchResultsMetaData> (*)(const nlohmann::json& metaData);

  struct Parsed {
    std::vector<std::shared_ptr<SearchResult>> results;
    std::vector<FailedSearchResult> failedResults;
    // Empty when the service has no metadata class or the block describes no portal.
    std::shared_ptr<SearchResultsMetaData> metaData;
  };

  // Absent for a key outside the services the search knows, "all" included.
  static const ServiceBlockParser* forService(std::string_view serviceKey);

  constexpr ServiceBlockParser(std::string_view serviceKey, ItemParser items, MetaDataParser metaData,
                               const char* metaDataMember = nullptr)
      : serviceKey_(serviceKey), items_(items), metaData_(metaData), metaDataMember_(metaDataMember) {}

  std::string_view serviceKey() const { return serviceKey_; }
  // Reads the items of a block (a JSON object) when "results" is a list of objects, and its
  // metadata when asked and "meta_data" is an object. Nothing in the block is an error.
  Parsed parse(const nlohmann::json& block, bool readMetaData) const;

 private:
  std::string_view serviceKey_;
  ItemParser items_;
  MetaDataParser metaData_;     // none for services without a metadata class
  const char* metaDataMember_;  // the object inside "meta_data" to read, when not "meta_data" itself
};

}  // namespace searchclient
