#pragma once

namespace platform::ui {

class SearchController;

// The object that shows a search controller's results as the search changes.
class SearchResultsUpdating {
 public:
  virtual ~SearchResultsUpdating() = default;

  // When the controller becomes active or inactive and after each change of the bar's text.
  virtual void updateSearchResults(SearchController& searchController) = 0;
};

}  // namespace platform::ui
