#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "search_client/Model/APIResponse.h"
#include "search_client/Model/Search/Results/SearchResponseFormatError.h"

namespace searchclient {

class SearchReplyParser;
class SearchResult;
class SearchResultsMetaData;

// The results of one service, as one event of a streamed search brings them.
class ServiceSearchResponse : public APIResponse {
 public:
  using Outcome = std::variant<std::shared_ptr<ServiceSearchResponse>, SearchResponseFormatError>;

  // From one "searchResults" payload object. Without a "service_name" text every field stays
  // absent; a service that streams no results keeps only its name. A streamed service whose
  // "search_result" is not an object fails.
  static Outcome fromDictionary(const nlohmann::json& dictionary, const SearchReplyParser& parser);

  const std::optional<std::string>& serviceName() const { return serviceName_; }
  void setServiceName(std::optional<std::string> name) { serviceName_ = std::move(name); }
  const std::optional<std::vector<std::shared_ptr<SearchResult>>>& searchResults() const {
    return searchResults_;
  }
  void setSearchResults(std::optional<std::vector<std::shared_ptr<SearchResult>>> results) {
    searchResults_ = std::move(results);
  }
  const std::shared_ptr<SearchResultsMetaData>& serviceMetaData() const { return serviceMetaData_; }
  void setServiceMetaData(std::shared_ptr<SearchResultsMetaData> metaData) {
    serviceMetaData_ = std::move(metaData);
  }

 private:
  std::optional<std::string> serviceName_;
  std::optional<std::vector<std::shared_ptr<SearchResult>>> searchResults_;
  std::shared_ptr<SearchResultsMetaData> serviceMetaData_;
};

}  // namespace searchclient
