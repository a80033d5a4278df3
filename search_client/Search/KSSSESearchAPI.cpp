/*
 * Runs a search over a server-sent event stream and passes what arrives to three callbacks. Each
 * result event is parsed and handed on by itself, while the completion event or an error closes
 * the stream. The callbacks are shared between the setters and the stream's handlers, so the mutex
 * guards them; a handler copies its callback under the lock and calls it after release. Set them
 * before calling search, or early events find none.
 */
#include "search_client/Search/KSSSESearchAPI.h"

#include <nlohmann/json.hpp>
#include <utility>
#include <variant>

#include "platform/foundation/BoundedJSON.h"
#include "search_client/Config/SearchClientKitLogger.h"
#include "search_client/Model/Search/MetaData/SalixResultsMetaData.h"
#include "search_client/Networks/EventSource.h"
#include "search_client/Search/SearchReplyParser.h"
#include "search_client/Search/SearchRequestParams.h"
#include "search_client/Search/ServiceSearchResponse.h"
#include "search_client/Utils/JSONKeyOrder.h"

namespace searchclient {
namespace {

constexpr const char* kServiceResultEvent = "searchResults";
constexpr const char* kSearchCompletedEvent = "searchReqCompleted";

}  // namespace

// A null parser selects the default one, so parser_ can be dereferenced later without a check.
KSSSESearchAPI::KSSSESearchAPI(std::shared_ptr<const SearchReplyParser> parser)
    : parser_(parser ? std::move(parser) : SearchReplyParser::defaultParser()) {}

void KSSSESearchAPI::search(const SearchRequestParams& requestParams) {
  // Every handler is in place before the stream opens, so that no early event is lost.
  auto source = EventSource::prepare(requestParams.toRequestURI());
  // The source stores these handlers, so a strong pointer to it inside them would form a cycle and
  // keep it from being freed.
  const std::weak_ptr<EventSource> weakSource = source;
  // The handlers keep this object alive for as long as they exist. The object must already be
  // owned by a shared_ptr, or shared_from_this throws.
  auto self = shared_from_this();
  source->onOpen([] {});
  source->onError([self, weakSource](std::optional<platform::Error>) { self->handleError(weakSource); });
  source->addEventListener(
      kServiceResultEvent,
      [self](std::optional<std::string>, std::optional<std::string> event, std::optional<std::string> data) {
        self->handleServiceResult(event, data);
      });
  source->addEventListener(
      kSearchCompletedEvent,
      [self, weakSource](std::optional<std::string>, std::optional<std::string>, std::optional<std::string>) {
        self->handleSearchComplete(weakSource);
      });
  source->connect();
}

// Replaces the earlier callback. Handlers read it when an event comes, so a change also affects a
// search already running; an empty function turns the notice off.
void KSSSESearchAPI::onSearchComplete(CompleteCallback callback) {
  std::lock_guard lock(mutex_);
  onSearchCompleteCallback_ = std::move(callback);
}

void KSSSESearchAPI::onError(ErrorCallback callback) {
  std::lock_guard lock(mutex_);
  onErrorCallback_ = std::move(callback);
}

void KSSSESearchAPI::onServiceResult(ServiceResultCallback callback) {
  std::lock_guard lock(mutex_);
  onServiceResultCallback_ = std::move(callback);
}

void KSSSESearchAPI::handleServiceResult(const std::optional<std::string>& event,
                                         const std::optional<std::string>& data) {
  if (!data) return;
  auto payload = platform::BoundedJSON::parse(*data);
  // The raw text is needed because the parsed object need not preserve the order of its keys. This
  // has to happen before the response is built from the payload.
  if (payload.is_object())
    JSONKeyOrder::keepOrderOf(payload, *data, SalixResultsMetaData::kDataTypeColumnsKey);
  std::shared_ptr<ServiceSearchResponse> response;
  if (payload.is_object()) {
    auto outcome = ServiceSearchResponse::fromDictionary(payload, *parser_);
    if (auto* parsed = std::get_if<std::shared_ptr<ServiceSearchResponse>>(&outcome))
      response = std::move(*parsed);
  }
  // Covers both a payload that is not an object and one the response type rejects. Only this event
  // is dropped: the stream stays open and the error callback is not called.
  if (!response) {
    SearchClientKitLogger::errorLog("Failed to parse SSE search response with event name: " +
                                    event.value_or(""));
    return;
  }
  ServiceResultCallback callback;
  {
    std::lock_guard lock(mutex_);
    // Calling a copy outside the lock lets the callback set a new one without deadlocking.
    callback = onServiceResultCallback_;
  }
  if (callback) callback(std::move(response));
}

void KSSSESearchAPI::handleSearchComplete(const std::weak_ptr<EventSource>& source) {
  CompleteCallback callback;
  {
    std::lock_guard lock(mutex_);
    callback = onSearchCompleteCallback_;
  }
  // The callback runs before the stream is closed, the reverse of handleError.
  if (callback) callback();
  // The lock yields null if the source is already gone, and then there is nothing to close.
  if (auto stream = source.lock()) stream->close();
}

void KSSSESearchAPI::handleError(const std::weak_ptr<EventSource>& source) {
  if (auto stream = source.lock()) stream->close();
  ErrorCallback callback;
  {
    std::lock_guard lock(mutex_);
    callback = onErrorCallback_;
  }
  // The stream's own error is not passed on; callers get this fixed code and message for every
  // failure.
  if (callback)
    callback(SearchError(APIRequestErrorCode::UNKNOWN_ERROR, "There was an error with your request"));
}

}  // namespace searchclient
