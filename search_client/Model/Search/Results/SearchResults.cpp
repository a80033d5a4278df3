#include "search_client/Model/Search/Results/SearchResults.h"

#include <utility>

namespace searchclient {

SearchResults::SearchResults(std::string query) : query_(std::move(query)) {}

}  // namespace searchclient
