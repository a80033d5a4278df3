#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "search_client/Search/SearchError.h"

namespace searchclient {

class SearchRequestParams;
class SearchResponse;

// The unified search family; a host may install its own through the facade.
class SearchAPI {
 public:
  // Receives exactly one of the two, once.
  using Callback =
      std::function<void(std::shared_ptr<SearchResponse> response, std::optional<SearchError> error)>;

  virtual ~SearchAPI() = default;
  virtual void search(const SearchRequestParams& requestParams, Callback callback) = 0;
};

}  // namespace searchclient
