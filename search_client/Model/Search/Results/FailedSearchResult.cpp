/*
 * Keeps a field name together with its error, moving both values into the object.
 */
#include "search_client/Model/Search/Results/FailedSearchResult.h"

#include <utility>

namespace searchclient {

FailedSearchResult::FailedSearchResult(std::string fieldName, SearchResultError errorType)
    : fieldName_(std::move(fieldName)), errorType_(std::move(errorType)) {}

}  // namespace searchclient
