/*
 * Collects search settings in a builder, copies them into an immutable request and turns that into
 * the URL components of a GET. The streamed search differs only in the API path its builder starts
 * with. The enabled services are looked up when the URL is made, not when the request is built, so
 * one request can give different URLs if that configuration changes. Some unset values are left
 * out of the query while others are sent as an empty value, and toRequestURI() decides which.
 */
#include "search_client/Search/SearchRequestParams.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/foundation/JSONText.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/Config/SearchClientKitConfig.h"
#include "search_client/Model/APIRequestParamConstants.h"
#include "search_client/Search/SearchQuery.h"

namespace searchclient {
namespace {

// Filter entry that filtersJSON() may rewrite, for Salix searches only.
constexpr const char* kSalixModuleKey = "moduleName";
// The filter screens name Salix's all-modules choice one way, the server another.
constexpr const char* kAllSalixModulesScreenValue = "allsalixmod";
constexpr const char* kAllSalixModulesServerValue = "all_salix_mod";

}  // namespace

SearchRequestParams::SearchRequestParamsBuilder::SearchRequestParamsBuilder()
    : SearchRequestParamsBuilder(APIRequestParamConstants::APIPaths::Search) {}

SearchRequestParams::SearchRequestParamsBuilder::SearchRequestParamsBuilder(std::string apiPath)
    : APIRequestParamsBuilder(std::move(apiPath)) {}

// Setters overwrite the earlier value and return the builder for chaining.
SearchRequestParams::SearchRequestParamsBuilder&
SearchRequestParams::SearchRequestParamsBuilder::setSearchQuery(std::shared_ptr<const SearchQuery> query) {
  searchQuery_ = std::move(query);
  return *this;
}

SearchRequestParams::SearchRequestParamsBuilder&
SearchRequestParams::SearchRequestParamsBuilder::setSearchFilter(Filter filter) {
  searchFilter_ = std::move(filter);
  return *this;
}

SearchRequestParams::SearchRequestParamsBuilder& SearchRequestParams::SearchRequestParamsBuilder::setStartSet(
    std::int32_t start) {
  startSet_ = start;
  return *this;
}

SearchRequestParams::SearchRequestParamsBuilder&
SearchRequestParams::SearchRequestParamsBuilder::setStartIndex(std::int32_t start) {
  startIndex_ = start;
  return *this;
}

SearchRequestParams::SearchRequestParamsBuilder&
SearchRequestParams::SearchRequestParamsBuilder::setNumberOfResults(std::int32_t numOfResults) {
  numberOfResults_ = numOfResults;
  return *this;
}

SearchRequestParams::SearchRequestParamsBuilder& SearchRequestParams::SearchRequestParamsBuilder::setScroll(
    bool isScroll) {
  isScroll_ = isScroll;
  return *this;
}

SearchRequestParams::SearchRequestParamsBuilder&
SearchRequestParams::SearchRequestParamsBuilder::setServicesToSearch(std::vector<std::string> services) {
  servicesToSearch_ = std::move(services);
  return *this;
}

SearchRequestParams::SearchRequestParamsBuilder&
SearchRequestParams::SearchRequestParamsBuilder::setSearchType(std::string type) {
  searchType_ = std::move(type);
  return *this;
}

// Copies from the builder, so it can be changed and built again without touching earlier requests.
// Plain new is used because std::make_shared cannot reach the private constructor.
std::shared_ptr<SearchRequestParams> SearchRequestParams::SearchRequestParamsBuilder::build() const {
  return std::shared_ptr<SearchRequestParams>(new SearchRequestParams(*this));
}

SearchRequestParams::SSESearchRequestParamsBuilder::SSESearchRequestParamsBuilder()
    : SearchRequestParamsBuilder(APIRequestParamConstants::APIPaths::SSESearch) {}

SearchRequestParams::SearchRequestParams(const SearchRequestParamsBuilder& builder)
    : APIRequestParams(builder.apiPath()),
      searchQuery_(builder.searchQuery_),
      searchFilter_(builder.searchFilter_),
      startIndex_(builder.startIndex_),
      startSet_(builder.startSet_),
      numberOfResults_(builder.numberOfResults_),
      isScroll_(builder.isScroll_),
      servicesToSearch_(builder.servicesToSearch_),
      searchType_(builder.searchType_) {}

SearchAPIURLComponents SearchRequestParams::toRequestURI() const {
  SearchAPIURLComponents::Parameters parameters;
  // An empty text is still sent as "query"; only an absent one leaves the parameter out.
  if (searchQuery_ && searchQuery_->query()) parameters["query"] = *searchQuery_->query();
  // Three cases: -1 leaves the parameter out, an id such as 42 is sent, and an absent id differs
  // from -1 and so is sent as an empty value.
  if (searchQuery_ && searchQuery_->mentionedUserKUID() != SearchQuery::kNoMentionedUser) {
    const auto kuid = searchQuery_->mentionedUserKUID();
    parameters["men_user_kuid"] = kuid ? platform::PropertyValue(*kuid) : platform::PropertyValue();
  }
  // Sent even when no services were chosen, then as an empty text.
  parameters["services_list"] = servicesList();
  parameters["search_type"] = searchTypeParameter();
  if (auto filters = filtersJSON()) parameters["filters"] = std::move(*filters);
  // Sent as the text "true" or "false", not as a boolean value.
  parameters["is_scroll"] = isScroll_ ? "true" : "false";
  if (startSet_) parameters["startSet"] = *startSet_;
  if (startIndex_) parameters["start"] = *startIndex_;
  // Unlike the two start values above, this key is present even when unset, with an empty value.
  parameters["no_of_results"] =
      numberOfResults_ ? platform::PropertyValue(*numberOfResults_) : platform::PropertyValue();
  return SearchAPIURLComponents(searchServerURL(), apiPath(), std::move(parameters));
}

// Joins the names with commas in the order given, without a trailing one: two services "a" and "b"
// give "a,b".
std::string SearchRequestParams::servicesList() const {
  std::string list;
  for (const auto& service : servicesToSearch_) {
    if (!list.empty()) list += ',';
    list += service;
  }
  return list;
}

// Falls back to All both when no type was set and when the type is not among the enabled services,
// so a disabled service widens the search instead of failing it.
std::string SearchRequestParams::searchTypeParameter() const {
  if (!searchType_) return KSClientServiceNameConstants::All;
  const auto enabled = SearchClientKitConfig::getEnabledServices();
  const bool isEnabled = std::find(enabled.begin(), enabled.end(), *searchType_) != enabled.end();
  return isEnabled ? *searchType_ : KSClientServiceNameConstants::All;
}

// Absent when there is no filter, when it is empty or when it has no JSON form; toRequestURI()
// then omits "filters".
std::optional<std::string> SearchRequestParams::filtersJSON() const {
  if (!searchFilter_ || searchFilter_->empty()) return std::nullopt;
  // Works on a copy, since the request must stay unchanged and may be turned into a URL again.
  auto filter = *searchFilter_;
  // Looks at the type that was asked for, not at the one searchTypeParameter() sends, so the
  // rewrite does not depend on Salix being enabled.
  if (searchType_ == KSClientServiceNameConstants::Salix) {
    const auto module = filter.find(kSalixModuleKey);
    // Only this exact value is replaced; a filter naming a single module goes through as it is.
    if (module != filter.end() && module->second == platform::PropertyValue(kAllSalixModulesScreenValue)) {
      module->second = kAllSalixModulesServerValue;
    }
  }
  const auto json = platform::PropertyValue(std::move(filter)).toJson();
  if (!json) return std::nullopt;
  return platform::JSONText::of(*json);
}

}  // namespace searchclient
