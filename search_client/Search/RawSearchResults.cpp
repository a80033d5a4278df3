/*
 * Copies the "results" object into shared immutable JSON and gives the query to the base class, so
 * the reply may be freed afterwards.
 */
#include "search_client/Search/RawSearchResults.h"

#include <nlohmann/json.hpp>
#include <utility>

namespace searchclient {

RawSearchResults::RawSearchResults(std::string query, const nlohmann::json& results)
    : SearchResults(std::move(query)), rawResults_(std::make_shared<const nlohmann::json>(results)) {}

}  // namespace searchclient
