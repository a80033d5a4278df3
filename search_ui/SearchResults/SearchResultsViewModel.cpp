#include "search_ui/SearchResults/SearchResultsViewModel.h"

namespace searchkit {

void SearchResultsViewModel::reset() {
  QueryVC::suggestionPageSearchText.clear();
  QueryVC::suggestionKUID = -1;
  QueryVC::suggestionContactName.clear();
  QueryVC::isAtMensionSelected = false;
  QueryVC::isNamelabledisplay = false;
  QueryVC::isSuggestionServiceIconTapped = false;
  ResultVC::searchText.clear();
  ResultVC::trimmedSearchQuery.clear();
  ResultVC::KUID = -1;
  ResultVC::contactName.clear();
  ResultVC::isContactSearch = false;
  ResultVC::isNamelabledisplay = false;
  ResultVC::isNewSearch = false;
  selectedServiceName = "all";
  selectedServiceIndex = 0;
  firstTimeSearch = false;
  FilterSections.clear();
}

}  // namespace searchkit
