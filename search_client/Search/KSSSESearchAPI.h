#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "search_client/Search/SSESearchAPI.h"

namespace searchclient {

class EventSource;
class SearchReplyParser;

// Runs streamed searches over server-sent events. Every callback runs on the main queue; callbacks
// are set before search() and all searches of one object report to the same ones. A running stream
// keeps this object alive.
class KSSSESearchAPI : public SSESearchAPI, public std::enable_shared_from_this<KSSSESearchAPI> {
 public:
  explicit KSSSESearchAPI(std::shared_ptr<const SearchReplyParser> parser = nullptr);

  void search(const SearchRequestParams& requestParams) override;
  void onSearchComplete(CompleteCallback callback) override;
  void onError(ErrorCallback callback) override;
  void onServiceResult(ServiceResultCallback callback) override;

 private:
  void handleServiceResult(const std::optional<std::string>& event, const std::optional<std::string>& data);
  void handleSearchComplete(const std::weak_ptr<EventSource>& source);
  void handleError(const std::weak_ptr<EventSource>& source);

  const std::shared_ptr<const SearchReplyParser> parser_;
  mutable std::mutex mutex_;
  ErrorCallback onErrorCallback_;
  ServiceResultCallback onServiceResultCallback_;
  CompleteCallback onSearchCompleteCallback_;
};

}  // namespace searchclient
