#pragma once

#include <memory>
#include <string>
#include <vector>

#include "search_client/Model/APIResponse.h"

namespace searchclient {

class SearchResults;

// The reply of a unified search handed to the caller.
class SearchResponse : public APIResponse {
 public:
  // Services whose block of the reply was malformed.
  const std::vector<std::string>& failedServices() const { return failedServices_; }
  void setFailedServices(std::vector<std::string> services) { failedServices_ = std::move(services); }
  const std::shared_ptr<SearchResults>& searchResults() const { return searchResults_; }
  void setSearchResults(std::shared_ptr<SearchResults> results) { searchResults_ = std::move(results); }

 private:
  std::vector<std::string> failedServices_;
  std::shared_ptr<SearchResults> searchResults_;
};

}  // namespace searchclient
