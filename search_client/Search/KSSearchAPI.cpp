/*
 * Runs a one-shot search: the request parameters become a GET through the shared API client, and
 * the handler passed along turns the JSON reply into one callback call. A transport error or a
 * reply lacking a "results" object ends in a SearchError, while a reply that has one goes to the
 * injected parser. A malformed service block still counts as a reply, delivered as a response that
 * names the failed service.
 */
#include "search_client/Search/KSSearchAPI.h"

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <variant>

#include "platform/foundation/DispatchQueue.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/Config/SearchClientKitBenchmarkTimer.h"
#include "search_client/Config/SearchClientKitErrorListener.h"
#include "search_client/Config/SearchClientKitLogger.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_client/Networks/KSAPIClient.h"
#include "search_client/Search/SearchQuery.h"
#include "search_client/Search/SearchReplyParser.h"
#include "search_client/Search/SearchRequestParams.h"
#include "search_client/Search/SearchResponse.h"
#include "search_client/Utils/DecimalText.h"

namespace searchclient {
namespace {

// Does nothing when no error listener is installed, so callers need no check of their own.
void reportInvalidSearchResponse(const std::string& serviceName) {
  if (auto listener = KeloSearchClientKit::sharedInstance()->errorListener()) {
    listener->invalidSearchResponse(serviceName);
  }
}

// A missing query object and a query without text both give an empty string, so the parser gets a
// plain string in either case.
std::string queryText(const SearchRequestParams& requestParams) {
  const auto query = requestParams.getSearchQuery();
  return query ? query->query().value_or(std::string()) : std::string();
}

}  // namespace

KSSearchAPI::KSSearchAPI(std::shared_ptr<const SearchReplyParser> parser)
    : parser_(parser ? std::move(parser) : SearchReplyParser::defaultParser()) {}

// The handler captures the parser, the query text and the callback by value and not this object,
// so a search in flight does not depend on the KSSearchAPI outliving it.
void KSSearchAPI::search(const SearchRequestParams& requestParams, Callback callback) {
  // Shared so that every copy of the handler stops the same timer.
  auto timer = std::make_shared<SearchClientKitBenchmarkTimer>();
  KSAPIClient::sharedInstance()->taskForGETMethod(
      requestParams.toRequestURI(), KSAPIClient::kRequestFamilyPriority,
      [parser = parser_, query = queryText(requestParams), timer, callback = std::move(callback)](
          std::optional<nlohmann::json> result, std::optional<APIRequestError> error) {
        // The error is tested before the result is read, and the return keeps the callback to a
        // single call.
        if (error) {
          SearchClientKitLogger::errorLog(
              "Error while fetching search results, time taken: " + DecimalText::of(timer->stop()), *error);
          callback(nullptr, SearchError(error->getErrorCode(), error->getErrorCause()));
          return;
        }
        const auto results = result->is_object() ? result->find("results") : result->end();
        // An array reply, {} and {"results": []} all end here.
        if (!result->is_object() || results == result->end() || !results->is_object()) {
          SearchClientKitLogger::debugLog("Failed to parse search response, time taken: " +
                                          DecimalText::of(timer->stop()));
          // No single service can be blamed at this point, so the whole reply is reported under
          // All.
          reportInvalidSearchResponse(KSClientServiceNameConstants::All);
          callback(nullptr,
                   SearchError(APIRequestErrorCode::INVALID_RESPONSE, "Failed to parse search response"));
          return;
        }
        auto response = std::make_shared<SearchResponse>();
        auto outcome = parser->searchResultsFromResponse(query, *results);
        if (auto* parsed = std::get_if<std::shared_ptr<SearchResults>>(&outcome)) {
          response->setSearchResults(std::move(*parsed));
        } else {
          const auto& failure = std::get<SearchResponseFormatError>(outcome);
          // The response then has no search results, and the callback still gets no error, so
          // callers have to look at failedServices().
          response->setFailedServices({failure.serviceName()});
          reportInvalidSearchResponse(failure.serviceName());
        }
        SearchClientKitLogger::debugLog(
            "SUCCESS :: Search results parsing, total time taken for search reults: " +
            DecimalText::of(timer->stop()));
        platform::DispatchQueue::main()->async([callback, response] { callback(response, std::nullopt); });
      });
}

}  // namespace searchclient
