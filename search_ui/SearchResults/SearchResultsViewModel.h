#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/IndexPath.h"
#include "search_ui/DataStore/Portal.h"
#include "search_ui/DataStore/SortByType.h"
#include "search_ui/Filters/FilterResultViewModel.h"
#include "search_ui/SearchResults/MultiPortalResultViewModel.h"

namespace searchkit {

class TableViewController;

// The search's process-wide state, shared by the query screen, the facade, the results screen,
// the filters and the settings. Main queue only; `reset` starts it afresh.
struct SearchResultsViewModel {
  using IndexPath = platform::ui::IndexPath;
  // Portal index path to what is stored for it.
  using PortalSections = std::map<IndexPath, std::shared_ptr<MultiPortalResultViewModel>>;
  using PortalMap = std::map<IndexPath, std::shared_ptr<Portal>>;

  struct QueryVC {
    static inline std::string suggestionPageSearchText;
    // -1: nobody is mentioned.
    static inline std::optional<std::int64_t> suggestionKUID = -1;
    static inline std::string suggestionContactName;
    static inline bool isAtMensionSelected = false;
    static inline bool isNamelabledisplay = false;
    static inline bool isSuggestionServiceIconTapped = false;
  };
  struct ResultVC {
    static inline std::string searchText;
    static inline std::string trimmedSearchQuery;
    static inline std::int64_t KUID = -1;
    static inline std::string contactName;
    static inline bool isContactSearch = false;
    static inline bool isNamelabledisplay = false;
    static inline bool isNewSearch = false;
    // A filter query was just built: the current table searches again when it next shows.
    static inline bool isFilterEnabled = false;
    // An expanded option list longer than this gets a search field.
    static inline int searchBarThreshold = 8;
  };
  static inline std::string selectedServiceName = "all";
  static inline std::int64_t selectedServiceIndex = 0;
  static inline bool firstTimeSearch = false;
  // The user's service list changed: the pager rebuilds its tabs on its next reload.
  static inline bool isViewControllersAltered = false;
  // Every section of the current search, by service key and portal.
  static inline std::map<std::string, PortalSections> serviceMultiPortalSections;
  // When a pager's search of each search type last had its reply, in milliseconds since 1970.
  static inline std::map<std::string, std::int64_t> serviceSearchStatus;
  // Each service's filter state, by service key.
  static inline std::map<std::string, std::shared_ptr<FilterResultViewModel>> FilterSections;

  // Bumped by every dispatch of a query: a reply sent under an earlier value is stale. Never reset,
  // so a reply outliving a reset stays stale too.
  static inline std::uint64_t searchDispatchCount = 0;

  // The next portal set to request per service; -1 when none is left.
  static std::map<std::string, int> serviceToStartSet;
  // The chosen portal per service; section -1 for all portals.
  static std::map<std::string, IndexPath> serviceToSelectedPortalIndex;
  // The one chosen portal, the same object as in its service's portal map.
  static inline std::map<std::string, std::shared_ptr<Portal>> serviceToSelectedPortalValue;
  static std::map<std::string, SortByType> serviceToSortBySelectedValues;
  // Each multi-portal service's portals, read from the store on first use after a reset.
  static std::map<std::string, PortalMap>& serviceToPortalsValues();
  static void setServiceToPortalsValues(std::map<std::string, PortalMap> portals);

  // One new results table per service of the user's order; empty without a user or an order.
  static std::vector<std::shared_ptr<TableViewController>> UserPrefOrder();

  // Every value back to its start, for tests and a reinstall.
  static void reset();
};

}  // namespace searchkit
