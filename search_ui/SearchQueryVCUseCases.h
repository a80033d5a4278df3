#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace searchkit {

class SavedSearches;
class SearchHistory;

// The query screen's suggestion data.
class SearchQueryVCUseCases {
 public:
  // The suggestion lists are still to come: both are empty.
  std::vector<std::shared_ptr<SavedSearches>> fetchSavedSearches(std::size_t /*limit*/) const { return {}; }
  std::vector<std::shared_ptr<SearchHistory>> fetchRecentSearches(std::size_t /*limit*/) const { return {}; }
};

}  // namespace searchkit
