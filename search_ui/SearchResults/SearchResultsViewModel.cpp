/*
 * Keeps the search's process-wide tables and puts them back to their start. The start-set,
 * selected-portal and sort tables get their defaults when the program starts and again on reset.
 * The portal maps take another path: they sit in a slot that stays empty until
 * serviceToPortalsValues fills it or setServiceToPortalsValues supplies a map, and reset empties
 * it again.
 */
#include "search_ui/SearchResults/SearchResultsViewModel.h"

#include "search_ui/SearchResults/MultiPortalUtil.h"
#include "search_ui/SearchResults/UserPrefOrder.h"

namespace searchkit {
namespace {

// Absent until first read after a reset: reading the store waits for a user who has one.
std::optional<std::map<std::string, SearchResultsViewModel::PortalMap>>& portalsSlot() {
  // Local to the function, so it exists from the first call whatever order the program's other
  // statics are set up in.
  static std::optional<std::map<std::string, SearchResultsViewModel::PortalMap>> portals;
  return portals;
}

}  // namespace

std::map<std::string, int> SearchResultsViewModel::serviceToStartSet = MultiPortalUtil::serviceToStartSetDefaultValues();
std::map<std::string, platform::ui::IndexPath> SearchResultsViewModel::serviceToSelectedPortalIndex =
    MultiPortalUtil::serviceToSelectedPortalDefaultValues();
std::map<std::string, SortByType> SearchResultsViewModel::serviceToSortBySelectedValues =
    MultiPortalUtil::serviceToSortByDefaultValues();

// Hands out the stored map itself, so edits through the reference persist. A reference to an entry
// must not be held across setServiceToPortalsValues or reset, which discard the old entries.
std::map<std::string, SearchResultsViewModel::PortalMap>& SearchResultsViewModel::serviceToPortalsValues() {
  auto& portals = portalsSlot();
  if (!portals) portals = MultiPortalUtil::serviceToPortalsDefaultValues();
  return *portals;
}

void SearchResultsViewModel::setServiceToPortalsValues(std::map<std::string, PortalMap> portals) {
  portalsSlot() = std::move(portals);
}

std::vector<std::shared_ptr<TableViewController>> SearchResultsViewModel::UserPrefOrder() {
  return searchkit::UserPrefOrder::tables();
}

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
  ResultVC::isFilterEnabled = false;
  ResultVC::searchBarThreshold = 8;
  selectedServiceName = "all";
  selectedServiceIndex = 0;
  firstTimeSearch = false;
  isViewControllersAltered = false;
  serviceMultiPortalSections.clear();
  serviceSearchStatus.clear();
  FilterSections.clear();
  serviceToStartSet = MultiPortalUtil::serviceToStartSetDefaultValues();
  serviceToSelectedPortalIndex = MultiPortalUtil::serviceToSelectedPortalDefaultValues();
  // A selected portal is the same object as one in the portal maps. Both go in the same reset, or
  // a selection would outlive the maps it came from.
  serviceToSelectedPortalValue.clear();
  serviceToSortBySelectedValues = MultiPortalUtil::serviceToSortByDefaultValues();
  portalsSlot().reset();
}

}  // namespace searchkit
