#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "search_client/Search/SearchError.h"

namespace searchclient {

class SearchRequestParams;
class ServiceSearchResponse;

// The streamed search: one event per service as soon as that service has answered.
class SSESearchAPI {
 public:
  using CompleteCallback = std::function<void()>;
  using ErrorCallback = std::function<void(std::optional<SearchError> error)>;
  using ServiceResultCallback = std::function<void(std::shared_ptr<ServiceSearchResponse> response)>;

  virtual ~SSESearchAPI() = default;

  virtual void search(const SearchRequestParams& requestParams) = 0;
  virtual void onSearchComplete(CompleteCallback callback) = 0;
  virtual void onError(ErrorCallback callback) = 0;
  virtual void onServiceResult(ServiceResultCallback callback) = 0;
};

}  // namespace searchclient
