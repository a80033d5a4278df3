/*
 * Describes a search request in two stages: a mutable builder gathers the settings, and build()
 * copies them into a request without setters. The builder and the request hold the same set of
 * fields, so a new setting needs a field in both, a copy in the private constructor and a place in
 * toRequestURI(). The query object is shared between them rather than copied.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/PropertyValue.h"
#include "search_client/Model/APIRequestParams.h"
#include "search_client/Model/SearchAPIURLComponents.h"

namespace searchclient {

class SearchQuery;

// The parameters of one unified search, fixed once built; made only by its builders.
class SearchRequestParams : public APIRequestParams {
 public:
  using Filter = platform::PropertyValue::Dictionary;

  // Builds a plain search request.
  class SearchRequestParamsBuilder : public APIRequestParams::APIRequestParamsBuilder {
   public:
    SearchRequestParamsBuilder();
    // Lets a derived builder choose another API path while keeping the setters.
    explicit SearchRequestParamsBuilder(std::string apiPath);

    // The query is held by pointer and read when the URL is made, so it should not be changed
    // after this call.
    SearchRequestParamsBuilder& setSearchQuery(std::shared_ptr<const SearchQuery> query);
    SearchRequestParamsBuilder& setSearchFilter(Filter filter);
    SearchRequestParamsBuilder& setStartSet(std::int32_t start);
    SearchRequestParamsBuilder& setStartIndex(std::int32_t start);
    SearchRequestParamsBuilder& setNumberOfResults(std::int32_t numOfResults);
    SearchRequestParamsBuilder& setScroll(bool isScroll);
    SearchRequestParamsBuilder& setServicesToSearch(std::vector<std::string> services);
    SearchRequestParamsBuilder& setSearchType(std::string type);
    // May be called more than once; each call returns a separate request.
    std::shared_ptr<SearchRequestParams> build() const;

   private:
    // Lets the request's constructor read the private fields below.
    friend class SearchRequestParams;

    // May stay null; the request then carries neither a query text nor a mentioned user.
    std::shared_ptr<const SearchQuery> searchQuery_;
    std::optional<Filter> searchFilter_;
    std::optional<std::int32_t> startIndex_;
    std::optional<std::int32_t> startSet_;
    std::optional<std::int32_t> numberOfResults_;
    bool isScroll_ = false;
    std::vector<std::string> servicesToSearch_;
    // Absent means all services, as does a type that is not enabled.
    std::optional<std::string> searchType_;
  };

  // Builds the same request for the streamed search.
  class SSESearchRequestParamsBuilder : public SearchRequestParamsBuilder {
   public:
    // Setters return the base builder type, but chaining keeps the streamed path because it is
    // fixed here at construction.
    SSESearchRequestParamsBuilder();
  };

  std::shared_ptr<const SearchQuery> getSearchQuery() const { return searchQuery_; }
  bool getIsScroll() const { return isScroll_; }
  const std::optional<std::string>& getSearchType() const { return searchType_; }
  // The filter as the caller set it, before any rewriting for the server.
  const std::optional<Filter>& searchFilter() const { return searchFilter_; }

  // Host, path and the query parameters of the GET; a request without a search type searches "all".
  SearchAPIURLComponents toRequestURI() const;

 private:
  // Private so that requests come only from build().
  explicit SearchRequestParams(const SearchRequestParamsBuilder& builder);

  std::string servicesList() const;
  std::string searchTypeParameter() const;
  std::optional<std::string> filtersJSON() const;

  std::shared_ptr<const SearchQuery> searchQuery_;
  std::optional<Filter> searchFilter_;
  std::optional<std::int32_t> startIndex_;
  std::optional<std::int32_t> startSet_;
  std::optional<std::int32_t> numberOfResults_;
  bool isScroll_;
  std::vector<std::string> servicesToSearch_;
  std::optional<std::string> searchType_;
};

}  // namespace searchclient
