/*
 * Carries out a change of portal, sort order or filter in a service tab, and loads the next set of
 * portals. The handlers write the choice into static maps of SearchResultsViewModel and into the
 * service's filter model, then show rows already stored or fetch new ones; a new search has to
 * come after those writes. Loading more portals sends a request of its own and stores the reply
 * only if it still belongs to the current search.
 */
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/Search/SearchError.h"
#include "search_client/Search/SearchQuery.h"
#include "search_client/Search/SearchRequestParams.h"
#include "search_client/Search/SearchResponse.h"
#include "search_ui/Filters/FilterVCHelper.h"
#include "search_ui/Models/ViewModel/ResultViewModelUtil.h"
#include "search_ui/Models/ViewModel/ServiceResultViewModel.h"
#include "search_ui/SearchResults/MultiPortalResultViewModel.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"
#include "search_ui/SearchResults/ResultVCSearchBar.h"
#include "search_ui/SearchResults/SearchResultsViewController.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResults/TableViewHelper.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/SearchKitLogger.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
namespace client = searchclient;
using State = SearchResultsViewModel;
using Services = client::KSClientServiceNameConstants;

// Both maps are written together so that they name the same portal: toggleSection reads the index,
// while serviceTabHeader reads the value. The portal must not be null.
void selectPortal(const std::shared_ptr<Portal>& portal) {
  State::serviceToSelectedPortalIndex[portal->serviceName()] = portal->setIndexPath();
  State::serviceToSelectedPortalValue[portal->serviceName()] = portal;
}

}  // namespace

void TableViewController::updateSearchBar() {
  if (const auto screen = resultsScreen()) screen->searchBar()->updateRightView();
}

void TableViewController::searchAgain() {
  searchAndGetData(State::ResultVC::searchText, false, std::nullopt);
}

// Narrows the list to a portal whose rows are already stored, so no search is sent. Without stored
// rows only the search bar is refreshed and the selection stays as it was.
void TableViewController::allPortalToSingle(const std::shared_ptr<Portal>& portal) {
  if (portal && storedSection(portal->serviceName(), portal->setIndexPath())) {
    selectPortal(portal);
    reload();
    TableViewHelper::updateTableViewBGStatusAfterSearch(sharedAs<TableViewController>());
    performUIUpdatesOnMain([weak = weakSelf()] {
      const auto table = weak.lock();
      if (table && table->tableView()->numberOfSections() > 0 && table->tableView()->numberOfRows(0) > 0) {
        table->tableView()->scrollToRow({0, 0}, ui::TableViewScrollPosition::none, false);
      }
    });
    const auto filters = FilterVCHelper::getFilterViewModelForCurrentService(portal->serviceName());
    filters->isFilterApplied = true;
    filters->filterSearchQuery = MultiPortalUtil::getFitlerQueryFor(*portal, filters->filterSearchQuery);
  }
  updateSearchBar();
}

// Undoes a single-portal choice in the selection, sort, stored rows, portals and filters. The
// search comes last so that it starts from the reset state.
void TableViewController::singlePortalToAllPortal(const std::shared_ptr<Portal>& portal) {
  if (!portal) return;
  const auto& service = portal->serviceName();
  // Section -1 is the mark that toggleSection reads as all portals.
  State::serviceToSelectedPortalIndex[service] = ui::IndexPath{-1, -1};
  State::serviceToSelectedPortalValue.erase(service);
  const auto& sorts = MultiPortalUtil::serviceToSortByDefaultValues();
  if (const auto found = sorts.find(service); found != sorts.end()) {
    State::serviceToSortBySelectedValues[service] = found->second;
  } else {
    // With no entry left, serviceTabHeader hides the sort button.
    State::serviceToSortBySelectedValues.erase(service);
  }
  if (const auto found = State::serviceMultiPortalSections.find(service);
      found != State::serviceMultiPortalSections.end()) {
    found->second.clear();
  }
  restoreDefaultPortals(service);
  const auto filters = FilterVCHelper::getFilterViewModelForCurrentService(service);
  filters->filterSearchQuery.reset();
  filters->isFilterApplied = false;
  State::FilterSections.erase(service);
  updateSearchBar();
  searchAgain();
}

// Choosing the portal that is already selected returns early, without a redraw or a request.
// Otherwise stored rows are shown at once, and a search runs only when the portal has none.
void TableViewController::changeCurrentPortalTo(const std::shared_ptr<Portal>& portal) {
  if (!portal) return;
  const auto& service = portal->serviceName();
  if (const auto current = State::serviceToSelectedPortalValue.find(service);
      current != State::serviceToSelectedPortalValue.end() && current->second &&
      current->second->pID() == portal->pID()) {
    return;
  }
  selectPortal(portal);
  if (const auto sort = State::serviceToSortBySelectedValues.find(service);
      sort != State::serviceToSortBySelectedValues.end()) {
    // Each portal keeps its own sort, so the service's sort follows the portal. A service without
    // a sort entry is not given one here.
    sort->second = portal->sortBy;
  }
  const auto filters = FilterVCHelper::getFilterViewModelForCurrentService(service);
  filters->isFilterApplied = true;
  filters->filterSearchQuery = MultiPortalUtil::getFitlerQueryFor(*portal, filters->filterSearchQuery);
  if (storedSection(service, portal->setIndexPath())) {
    reload();
    TableViewHelper::updateTableViewBGStatusAfterSearch(sharedAs<TableViewController>());
  } else {
    searchAgain();
  }
  updateSearchBar();
}

// With a portal, the sort is stored on that portal, which also becomes the selected one. Without a
// portal, the sort belongs to serviceName at place {0, 0}. Both ways end with a new search.
void TableViewController::changeSortBy(SortByType type, const std::shared_ptr<Portal>& portal,
                                       const std::string& serviceName) {
  const auto service = portal ? portal->serviceName() : serviceName;
  const auto place = portal ? portal->setIndexPath() : ui::IndexPath{0, 0};
  if (const auto stored = State::serviceMultiPortalSections.find(service);
      stored != State::serviceMultiPortalSections.end()) {
    // Only the rows of this place are dropped, as they are in the old order; rows stored for other
    // places stay.
    stored->second.erase(place);
  }
  const auto filters = FilterVCHelper::getFilterViewModelForCurrentService(service);
  FilterQuery query;
  if (portal) {
    portal->sortBy = type;
    const auto& all = State::serviceToPortalsValues();
    if (const auto portals = all.find(service); portals != all.end()) {
      // Rows 0 and 1 of a section form a pair that shares one sort: {2, 0} gives {2, 1}, and {2,
      // 1} gives {2, 0}.
      const ui::IndexPath partner{place.section, place.row == 0 ? 1 : 0};
      const auto found = portals->second.find(partner);
      if (found != portals->second.end() && found->second) found->second->sortBy = type;
    }
    selectPortal(portal);
    if (const auto sort = State::serviceToSortBySelectedValues.find(service);
        sort != State::serviceToSortBySelectedValues.end()) {
      sort->second = type;
    }
    query = filters->filterSearchQuery && !filters->filterSearchQuery->empty()
                ? *filters->filterSearchQuery
                : MultiPortalUtil::getFitlerQueryFor(*portal, std::nullopt);
    // With a portal the flag is only switched on here, as choosing a portal sets it too. The
    // branch without a portal also switches it off for other sorts.
    if (type == SortByType::time) filters->isFilterApplied = true;
  } else {
    State::serviceToSelectedPortalIndex[service] = place;
    State::serviceToSortBySelectedValues[service] = type;
    query = filters->filterSearchQuery.value_or(FilterQuery{});
    filters->isFilterApplied = type == SortByType::time;
  }
  // Written last, so it replaces a sort carried over in the copied query and leaves the other
  // filters in place.
  query["sort"] = std::string(sortByRequestValue(type));
  filters->filterSearchQuery = std::move(query);
  updateSearchBar();
  searchAgain();
}

void TableViewController::changeCurrentFilter(const std::shared_ptr<DropDownFilterModule>& filterModule,
                                              const std::string& selectedFilterName) {
  if (!filterModule) return;
  filterModule->selectionValueName = selectedFilterName;
  const auto filters = FilterVCHelper::getFilterViewModelForCurrentService(tabService());
  const auto first =
      filters->filtersResultArray.empty()
          ? nullptr
          : std::dynamic_pointer_cast<DropDownFilterModule>(filters->filtersResultArray.front());
  std::string value;
  if (const auto found = filterModule->filterNameServerValuePairs.find(selectedFilterName);
      found != filterModule->filterNameServerValuePairs.end()) {
    value = found->second;
  }
  if (first) {
    // The module passed in and the service's first filter can be separate objects, so the choice
    // is written to both.
    first->selectionValueName = selectedFilterName;
    first->selectionValueKey = value;
  }
  if (filters->serviceName() == Services::Vaulto) {
    FilterVCHelper::reSetVaultoFolders(filters, value, nullptr, FilterResetMode::Default);
  }
  // The query is built from the filter model, so the selection and any folder reset must be in
  // place first.
  filters->filterSearchQuery = FilterVCHelper::getFilterSearchQuery(*filters);
  filters->isFilterApplied = first && first->defaultSelectionValueName != first->selectionValueName;
  updateSearchBar();
  viewDidAppear(false);
}

// Called by serviceTabHeader while it draws the last section, so the reload after a reply leads to
// the next request, until no portals remain to be loaded.
void TableViewController::sendLoadMorePortalCall() {
  const auto service = tabService();
  // The portal sets end with a start set of -1 (every portal searched, or a failure), which the
  // first-unsearched-portal reading never gives.
  if (!MultiPortalUtil::hasMorePortals(service)) return;
  const auto startSet = MultiPortalUtil::getStartSetFor(service);
  const auto mentioned =
      State::ResultVC::isContactSearch ? State::ResultVC::KUID : client::SearchQuery::kNoMentionedUser;
  const PageRequest request{
      State::ResultVC::searchText,     mentioned, startSet, std::nullopt, false, service, {service},
      getCurrentActiveFilters(service)};
  // Keeps what the request was made with, because the shared search text and dispatch count may
  // have changed by the time the reply arrives.
  const SearchReply sent{service,  false, State::ResultVC::searchText, startSet, State::searchDispatchCount,
                         MultiPortalUtil::sortOf(request.filter), request.services};
  sendSearch(request, [weak = weakSelf(), sent](std::shared_ptr<client::SearchResponse> response,
                                                std::optional<client::SearchError> error) {
    const auto table = weak.lock();
    if (!table) return;
    table->searchReplied(sent.dispatch);
    if (!isCurrentDispatch(sent.dispatch)) {
      SearchKitLogger::debugLog("A portal set of an earlier query of " + sent.searchKey + " is dropped");
      return;
    }
    if (error) {
      table->handleSearchError(error, sent.searchKey);
      return;
    }
    if (response && response->searchResults()) {
      storeReplyPages(*response->searchResults(), sent.searchKey, sent.searchText, sent.startSet, sent.sort);
    }
    // A set without rows moves on to the next one like any other. The sets end with a reply without
    // search results, with the last set, or with a reply that did not move them on: the header that
    // asks for the next set would otherwise ask for this one again on every redraw.
    if (!response || !response->searchResults() ||
        MultiPortalUtil::getStartSetFor(sent.searchKey) == sent.startSet) {
      // If set 3 was asked for and the start set is still 3 after storing, -1 ends the loading.
      State::serviceToStartSet[sent.searchKey] = -1;
    }
    table->reload();
    TableViewHelper::updateTableViewBGStatusAfterSearch(table);
  });
}

// Stored rows decide first, since the active filters can already hold a newer sort than the one
// those rows were fetched with. Only without rows is the sort read from the filters.
std::optional<SortByType> TableViewController::sortOfShownRows(const std::string& serviceName) const {
  const auto entry =
      ResultViewModelUtil::storedEntry(serviceName, MultiPortalUtil::getSelectedPortalFor(serviceName, 0, false));
  if (entry && entry->serviceSections && !entry->serviceSections->searchResults().empty()) return entry->sortedBy;
  return MultiPortalUtil::sortOf(getCurrentActiveFilters(serviceName));
}

// Stored filters count only when they hold a non-empty query; a missing entry, a null model or an
// empty query gives the service's defaults. Services::All gets its defaults without a look at
// stored filters.
TableViewController::FilterQuery TableViewController::getCurrentActiveFilters(const std::string& service) {
  if (service == Services::All) return FilterVCHelper::getDefaultFilters(Services::All);
  const auto found = State::FilterSections.find(service);
  if (found != State::FilterSections.end() && found->second && found->second->filterSearchQuery &&
      !found->second->filterSearchQuery->empty()) {
    return *found->second->filterSearchQuery;
  }
  return FilterVCHelper::getDefaultFilters(service);
}

}  // namespace searchkit
