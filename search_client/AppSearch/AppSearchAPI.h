#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "search_client/AppSearch/AppSearchError.h"

namespace searchclient {

class AppSearchRequestParams;
class AppSearchResponse;

// The related-products search: which of the maker's apps relate to a query.
class AppSearchAPI {
 public:
  // Receives exactly one of the two.
  using Callback =
      std::function<void(std::shared_ptr<AppSearchResponse> response, std::optional<AppSearchError> error)>;

  virtual ~AppSearchAPI() = default;
  virtual void fetchAppSearchData(const AppSearchRequestParams& requestParams, Callback callback) = 0;
};

}  // namespace searchclient
