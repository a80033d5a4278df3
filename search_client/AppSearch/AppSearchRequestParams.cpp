/*
 * Gathers the parameters of a related-products search in a chainable builder and turns them into
 * the parts of a URL. Each setter overwrites one builder field, build() hands the whole builder to
 * the request's private constructor, and toRequestURI() pairs the copied values with the server
 * and the path.
 */
#include "search_client/AppSearch/AppSearchRequestParams.h"

#include <utility>

#include "search_client/Model/APIRequestParamConstants.h"

namespace searchclient {

using Builder = AppSearchRequestParams::AppSearchRequestParamsBuilder;

Builder::AppSearchRequestParamsBuilder()
    : AppSearchRequestParamsBuilder(APIRequestParamConstants::APIPaths::AppSearch) {}

Builder::AppSearchRequestParamsBuilder(std::string apiPath) : APIRequestParamsBuilder(std::move(apiPath)) {}

Builder& Builder::setQuery(std::string query) {
  query_ = std::move(query);
  return *this;
}

// Not checked for range: zero or a negative count is stored and sent as given.
Builder& Builder::setNoOfResults(std::int64_t noOfResults) {
  no_of_results_ = noOfResults;
  return *this;
}

Builder& Builder::setStart(std::int64_t start) {
  start_ = start;
  return *this;
}

Builder& Builder::setType(std::int64_t type) {
  type_ = type;
  return *this;
}

Builder& Builder::setSiteName(std::string siteName) {
  site_name_ = std::move(siteName);
  return *this;
}

Builder& Builder::setIsOriSearch(bool isKS) {
  is_OriSearch_ = isKS;
  return *this;
}

// Uses new because std::make_shared could not reach the private constructor.
std::shared_ptr<AppSearchRequestParams> Builder::build() const {
  return std::shared_ptr<AppSearchRequestParams>(new AppSearchRequestParams(*this));
}

AppSearchRequestParams::AppSearchRequestParams(const AppSearchRequestParamsBuilder& builder)
    : APIRequestParams(builder.apiPath()),
      is_OriSearch_(builder.is_OriSearch_),
      no_of_results_(builder.no_of_results_),
      start_(builder.start_),
      type_(builder.type_),
      site_name_(builder.site_name_),
      query_(builder.query_) {}

// Sends all six parameters, set or not. After only setQuery("mail"), is_ks is true, no_of_results
// 70, start 0, type 2 and site_name "kelo".
SearchAPIURLComponents AppSearchRequestParams::toRequestURI() const {
  return SearchAPIURLComponents(searchServerURL(), apiPath(),
                                {{"is_ks", is_OriSearch_},
                                 {"no_of_results", no_of_results_},
                                 {"start", start_},
                                 {"type", type_},
                                 {"site_name", site_name_},
                                 {"query", query_}});
}

}  // namespace searchclient
