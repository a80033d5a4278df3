/*
 * Builds item errors; the constructor that pairs a kind with a field name is private, so outside
 * code names a field through missingField().
 */
#include "search_client/Model/Search/Results/SearchResultError.h"

#include <utility>

namespace searchclient {

SearchResultError::SearchResultError(Kind kind, std::optional<std::string> fieldName)
    : kind_(kind), fieldName_(std::move(fieldName)) {}

SearchResultError SearchResultError::missingField(std::string fieldName) {
  return SearchResultError(Kind::MissingFieldError, std::move(fieldName));
}

// Leaves the field name absent, even for MissingFieldError.
SearchResultError::SearchResultError(Kind kind) : SearchResultError(kind, std::nullopt) {}

}  // namespace searchclient
