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

namespace searchkit {

class MultiPortalResultViewModel;

// The services whose user may own several portals (accounts, networks, wikis, organisations ...):
// their portals from the store, grouped two to a set, and the portal part of the search state.
// The state itself lives in `SearchResultsViewModel`. Main queue.
class MultiPortalUtil {
 public:
  using IndexPath = platform::ui::IndexPath;
  using PortalMap = std::map<IndexPath, std::shared_ptr<Portal>>;
  using FilterQuery = FilterResultViewModel::FilterQuery;

  static const std::vector<std::string>& MultiportalServices();
  static const std::vector<std::string>& sortBySupportedServices();
  static constexpr SortByType defaultSortByValue = SortByType::relavance;
  static const std::map<std::string, SortByType>& serviceToSortByDefaultValues();
  static const std::map<std::string, int>& serviceToStartSetDefaultValues();
  static const std::map<std::string, IndexPath>& serviceToSelectedPortalDefaultValues();

  // The service's stored portals; none for a service without a portal source, or one whose
  // portals cannot be read or are none (the two-type services give an empty map then).
  static std::optional<PortalMap> getPortalsFor(const std::string& service);
  // Every multi-portal service that has portals, read from the store on each call.
  static std::map<std::string, PortalMap> serviceToPortalsDefaultValues();
  // More than one stored portal: a single one behaves as an ordinary service.
  static bool isMultiPortal(const std::string& service);
  // Where the results of the table's section are stored.
  static IndexPath getSelectedPortalFor(const std::string& serviceName, int section, bool isFromAllServiceTab);
  // The service's stored portal results at this place of their index-path order.
  static std::shared_ptr<MultiPortalResultViewModel> getMultiportalResultItemfor(const std::string& service,
                                                                                 int tableViewSection);
  static std::shared_ptr<Portal> getPortalFor(const std::string& service, const std::string& portalId);
  // All portals are shown and another set may still come.
  static bool hasMorePortals(const std::string& serviceName);
  // The set of the first portal not searched yet; 0 when all are, or for "all".
  static std::int32_t getStartSetFor(const std::string& serviceName);
  // "All Accounts", "All Portals" ...; none for a service without portals.
  static std::optional<std::string> getAllPortalHeaderNameFor(const std::string& service);
  // The order a request with this filter asks for; none without a known "sort".
  static std::optional<SortByType> sortOf(const FilterQuery& filter);
  // `existingFilter` narrowed to the portal; the argument is left as it was.
  static FilterQuery getFitlerQueryFor(const Portal& portal, const std::optional<FilterQuery>& existingFilter);
  // Every multi-portal service back to all portals, start set 0 and portals read afresh; sections
  // dropped. Sort choices and filters stay.
  static void resetMultiPortalState();
};

}  // namespace searchkit
