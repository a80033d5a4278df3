/*
 * Moves the id into a const member, so a record cannot be assigned to later.
 */
#include "search_client/Model/Search/Results/SearchResult.h"

#include <utility>

namespace searchclient {

SearchResult::SearchResult(std::string entityID) : entityID_(std::move(entityID)) {}

}  // namespace searchclient
