/*
 * Copies the item into shared immutable JSON, so the record outlives the reply it came from.
 */
#include "search_client/Search/RawSearchResult.h"

#include <nlohmann/json.hpp>

namespace searchclient {

RawSearchResult::RawSearchResult(const nlohmann::json& item)
    : SearchResult(std::string()), rawItem_(std::make_shared<const nlohmann::json>(item)) {}

}  // namespace searchclient
