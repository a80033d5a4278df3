/*
 * Keeps track of which portals a service has, which one is selected and which are still to be
 * searched. Portal lists are read from the widget tables, numbered into sets of two and stored in
 * the static fields of SearchResultsViewModel, which the queries here then consult.
 * resetMultiPortalState fills that shared state, and until it or another writer has done so the
 * lookups fall back to single-portal answers. Separate helpers turn a portal into request filter
 * values and give the default sort order. Index paths carry the set in section and the position
 * within the set in row.
 */
#include "search_ui/SearchResults/MultiPortalUtil.h"

#include <algorithm>
#include <functional>
#include <iterator>

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/DataStore/BillrOrgs.h"
#include "search_ui/DataStore/BlastrModules.h"
#include "search_ui/DataStore/ChartrWorkspaces.h"
#include "search_ui/DataStore/HelpaPortals.h"
#include "search_ui/DataStore/LedgrOrgs.h"
#include "search_ui/DataStore/QuilloAccounts.h"
#include "search_ui/DataStore/RereverovOrgs.h"
#include "search_ui/DataStore/TriboPortals.h"
#include "search_ui/DataStore/UserLorras.h"
#include "search_ui/Filters/FilterVCHelper.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"

namespace searchkit {
namespace {

using Services = searchclient::KSClientServiceNameConstants;
using State = SearchResultsViewModel;
using IndexPath = platform::ui::IndexPath;

// Also the place of the first portal in a list, so this value alone does not tell a service
// without portals from a first portal selected.
constexpr IndexPath kSinglePortal{0, 0};
// A marker, not a place: the selection checks below look only at its section, -1, to see that all
// portals are shown.
constexpr IndexPath kAllPortals{-1, -1};
constexpr int kPortalsPerSet = 2;

// One widget row as a portal: its name and id.
struct PortalRow {
  std::string name;
  std::int64_t id = 0;
};
using PortalRows = std::optional<std::vector<PortalRow>>;

// Rows that could not be read stay none, apart from rows that were read and are empty. A row
// without a name is kept with an empty one, so that its id can still be searched and the positions
// of later rows do not shift.
template <class Entity, class Name, class Id>
PortalRows portalRows(const FilterVCHelper::Rows<Entity>& rows, Name name, Id id) {
  if (!rows) return std::nullopt;
  std::vector<PortalRow> portals;
  portals.reserve(rows->size());
  for (const auto& row : *rows) portals.push_back({std::string(std::invoke(name, *row).value_or("")), std::invoke(id, *row)});
  return portals;
}

// Widget getters that answer a plain text have no "absent": the empty text is the absent name.
template <class Entity, class Name, class Id>
PortalRows portalRowsNamedByText(const FilterVCHelper::Rows<Entity>& rows, Name name, Id id) {
  // Wrapping the text in an optional lets portalRows call value_or on it as on the nullable
  // getters.
  return portalRows(rows, [name](const Entity& row) { return std::optional(std::invoke(name, row)); }, id);
}

// Both types of a two-type service, the first type first; a type that cannot be read adds nothing.
std::vector<PortalRow> concatenated(PortalRows first, const PortalRows& second) {
  auto rows = std::move(first).value_or(std::vector<PortalRow>{});
  if (second) rows.insert(rows.end(), second->begin(), second->end());
  return rows;
}

struct PortalSource {
  // Both types are read, and no rows give an empty map rather than none.
  bool twoTypes = false;
  // A function rather than stored rows: the table of sources is built once, but the widget data is
  // read at each call and so follows a new download.
  std::function<PortalRows()> read;
};

const std::map<std::string, PortalSource>& portalSources() {
  static const std::map<std::string, PortalSource> sources{
      {Services::Quillo,
       {false,
        [] {
          return portalRows(FilterVCHelper::fetchQuilloAccounts(), &QuilloAccounts::email_address,
                            &QuilloAccounts::account_id);
        }}},
      {Services::Tribo,
       {false,
        [] {
          return portalRows(FilterVCHelper::fetchTriboPortals(), &TriboPortals::portal_name,
                            &TriboPortals::portal_id);
        }}},
      {Services::Helpa,
       {false,
        [] {
          return portalRows(FilterVCHelper::fetchHelpaPortals(), &HelpaPortals::portal_name,
                            &HelpaPortals::portal_id);
        }}},
      {Services::Lorra,
       {true,
        [] {
          const auto ofType = [](std::int64_t type) {
            return portalRows(FilterVCHelper::fetchLorraPortals(type), &UserLorras::lorra_name, &UserLorras::lorra_id);
          };
          // Always holds a value, even when neither type could be read. getPortalsFor counts on
          // this when it goes through the rows of a two-type service without a check.
          return PortalRows(concatenated(ofType(0), ofType(1)));
        }}},
      {Services::Chartr,
       {true,
        [] {
          const auto ofType = [](searchclient::ChartrWorkspaceType type) {
            return portalRows(FilterVCHelper::fetchChartrResults(type), &ChartrWorkspaces::workspace_name,
                              &ChartrWorkspaces::workspace_id);
          };
          return PortalRows(concatenated(ofType(searchclient::ChartrWorkspaceType::personal),
                                         ofType(searchclient::ChartrWorkspaceType::shared)));
        }}},
      {Services::Rereverov,
       {false,
        [] {
          return portalRowsNamedByText(FilterVCHelper::fetchRereverovOrgs(), &RereverovOrgs::rereverov_org_name,
                                       &RereverovOrgs::rereverov_org_id);
        }}},
      {Services::Blastr,
       {false,
        [] {
          return portalRowsNamedByText(FilterVCHelper::fetchBlastrModules(), &BlastrModules::module_name,
                                       &BlastrModules::module_id);
        }}},
      {Services::Ledgr,
       {false,
        [] {
          return portalRowsNamedByText(FilterVCHelper::fetchLedgrOrgs(), &LedgrOrgs::org_name, &LedgrOrgs::org_id);
        }}},
      {Services::Billr,
       {false,
        [] {
          return portalRowsNamedByText(FilterVCHelper::fetchBillrOrgs(), &BillrOrgs::org_name, &BillrOrgs::org_id);
        }}},
  };
  return sources;
}

// The single-portal services the start-set and selection tables list besides the nine.
const std::vector<std::string>& singlePortalServices() {
  static const std::vector<std::string> services{Services::Rolla,     Services::Staffa, Services::Jabbro,
                                                 Services::Documents, Services::HelpPages, Services::Buildr,
                                                 Services::Salix};
  return services;
}

// Gives each multi-portal service one value and each single-portal service the other. emplace
// keeps the first entry, so a service in both lists would count as multi-portal.
template <class Value>
std::map<std::string, Value> tableOf(Value multiPortal, Value singlePortal) {
  std::map<std::string, Value> table;
  for (const auto& service : MultiPortalUtil::MultiportalServices()) table.emplace(service, multiPortal);
  for (const auto& service : singlePortalServices()) table.emplace(service, singlePortal);
  return table;
}

// Null when the service has no entry. The pointer leads into the shared map, so use it at once and
// do not keep it across resetMultiPortalState, which sets new values.
const State::PortalMap* storedPortals(const std::string& service) {
  const auto& portals = State::serviceToPortalsValues();
  const auto found = portals.find(service);
  return found == portals.end() ? nullptr : &found->second;
}

bool isMultiportalService(const std::string& service) {
  const auto& services = MultiPortalUtil::MultiportalServices();
  return std::find(services.begin(), services.end(), service) != services.end();
}

// Replaces a sort already in the filter. A service without a default leaves the filter untouched.
void writeDefaultSort(const std::string& service, MultiPortalUtil::FilterQuery& filter) {
  const auto& defaults = MultiPortalUtil::serviceToSortByDefaultValues();
  if (const auto sort = defaults.find(service); sort != defaults.end()) {
    filter.insert_or_assign("sort", sortByRequestValue(sort->second));
  }
}

}  // namespace

const std::vector<std::string>& MultiPortalUtil::MultiportalServices() {
  static const std::vector<std::string> services{Services::Tribo,     Services::Quillo, Services::Lorra,
                                                 Services::Helpa,     Services::Chartr, Services::Rereverov,
                                                 Services::Blastr,    Services::Ledgr,  Services::Billr};
  return services;
}

const std::vector<std::string>& MultiPortalUtil::sortBySupportedServices() {
  static const std::vector<std::string> services{Services::Tribo,     Services::Lorra,     Services::Helpa,
                                                 Services::Jabbro,    Services::Documents, Services::Vaulto};
  return services;
}

// Derived from the supported list, so a service added there gets a default here without a second
// edit. The table is built once, at the first call.
const std::map<std::string, SortByType>& MultiPortalUtil::serviceToSortByDefaultValues() {
  static const auto defaults = [] {
    std::map<std::string, SortByType> table;
    for (const auto& service : sortBySupportedServices()) table.emplace(service, defaultSortByValue);
    return table;
  }();
  return defaults;
}

const std::map<std::string, int>& MultiPortalUtil::serviceToStartSetDefaultValues() {
  // Multi-portal services begin at set 0. The others get -1, the value that hasMorePortals reads
  // as no set left.
  static const auto defaults = tableOf(0, -1);
  return defaults;
}

const std::map<std::string, IndexPath>& MultiPortalUtil::serviceToSelectedPortalDefaultValues() {
  static const auto defaults = tableOf(kAllPortals, kSinglePortal);
  return defaults;
}

// None for an unknown service and for a one-type service without rows; a two-type service without
// rows gives an empty map instead. Callers that want at least one portal must therefore check for
// both, as serviceToPortalsDefaultValues does.
std::optional<MultiPortalUtil::PortalMap> MultiPortalUtil::getPortalsFor(const std::string& service) {
  const auto& sources = portalSources();
  const auto source = sources.find(service);
  if (source == sources.end()) return std::nullopt;
  const auto rows = source->second.read();
  if (!source->second.twoTypes && (!rows || rows->empty())) return std::nullopt;
  PortalMap portals;
  int position = 0;
  for (const auto& row : *rows) {
    // Rows fill the sets in order: positions 0, 1, 2, 3 and 4 become (0, 0), (0, 1), (1, 0), (1,
    // 1) and (2, 0). The same path is the map key and is given to the portal, so the two agree.
    const IndexPath set{position / kPortalsPerSet, position % kPortalsPerSet};
    portals.emplace(set, std::make_shared<Portal>(row.name, std::to_string(row.id), set, service));
    ++position;
  }
  return portals;
}

std::map<std::string, MultiPortalUtil::PortalMap> MultiPortalUtil::serviceToPortalsDefaultValues() {
  std::map<std::string, PortalMap> portals;
  for (const auto& service : MultiportalServices()) {
    // A service without portals gets no entry at all, which storedPortals reports as null.
    if (auto map = getPortalsFor(service); map && !map->empty()) portals.emplace(service, std::move(*map));
  }
  return portals;
}

// Being in the multi-portal list is not enough: a user with a single portal of such a service has
// nothing to choose between, so the service is then treated as single-portal.
bool MultiPortalUtil::isMultiPortal(const std::string& service) {
  if (!isMultiportalService(service)) return false;
  const auto* portals = storedPortals(service);
  return portals && portals->size() > 1;
}

// Finds the portal that a table section stands for. From the all-services tab it is the first
// portal with stored results, whatever the section. Otherwise a portal chosen by the user wins
// over the section, and the section counts only while all portals are shown. If nothing is stored
// for it, the answer is the all-portals marker.
MultiPortalUtil::IndexPath MultiPortalUtil::getSelectedPortalFor(const std::string& serviceName, int section,
                                                                 bool isFromAllServiceTab) {
  if (!isMultiPortal(serviceName)) return kSinglePortal;
  if (isFromAllServiceTab) {
    const auto first = getMultiportalResultItemfor(serviceName, 0);
    return first ? first->portalSetIndex : kSinglePortal;
  }
  const auto& selections = State::serviceToSelectedPortalIndex;
  const auto selection = selections.find(serviceName);
  if (selection == selections.end()) return kAllPortals;
  if (selection->second.section != -1) return selection->second;
  const auto shown = getMultiportalResultItemfor(serviceName, section);
  return shown ? shown->portalSetIndex : kAllPortals;
}

// Sections count the portals that have stored results, not all portals of the service. With
// results stored for (0, 0) and (1, 0) only, section 1 gives (1, 0), and section 2 gives null.
std::shared_ptr<MultiPortalResultViewModel> MultiPortalUtil::getMultiportalResultItemfor(const std::string& service,
                                                                                         int tableViewSection) {
  const auto& sections = State::serviceMultiPortalSections;
  const auto stored = sections.find(service);
  if (stored == sections.end()) return nullptr;
  // The map keeps its index paths in ascending order, set first.
  const auto& portals = stored->second;
  if (tableViewSection < 0 || static_cast<std::size_t>(tableViewSection) >= portals.size()) return nullptr;
  return std::next(portals.begin(), tableViewSection)->second;
}

// Ids are compared as text, the form getPortalsFor gives them with to_string. The search goes
// through the portals one by one and answers null for a single-portal service.
std::shared_ptr<Portal> MultiPortalUtil::getPortalFor(const std::string& service, const std::string& portalId) {
  if (!isMultiportalService(service)) return nullptr;
  const auto* portals = storedPortals(service);
  if (!portals) return nullptr;
  for (const auto& [set, portal] : *portals) {
    if (portal->pID() == portalId) return portal;
  }
  return nullptr;
}

// True only while all portals are shown, since one chosen portal leaves no further sets to fetch.
// A missing start set counts as more to come; a missing selection does not.
bool MultiPortalUtil::hasMorePortals(const std::string& serviceName) {
  if (!isMultiPortal(serviceName)) return false;
  const auto& selections = State::serviceToSelectedPortalIndex;
  const auto selection = selections.find(serviceName);
  if (selection == selections.end() || selection->second.section != -1) return false;
  const auto startSet = State::serviceToStartSet.find(serviceName);
  return startSet == State::serviceToStartSet.end() || startSet->second != -1;
}

// The first set that holds a portal not yet searched. If (0, 0), (0, 1) and (1, 0) are searched
// and (1, 1) is not, the answer is 1, so a half-searched set is taken up again. The answer is also
// 0 when every portal has been searched, so it does not by itself show that the end is reached.
std::int32_t MultiPortalUtil::getStartSetFor(const std::string& serviceName) {
  if (serviceName == Services::All) return 0;
  const auto* portals = storedPortals(serviceName);
  if (!portals) return 0;
  for (const auto& [set, portal] : *portals) {
    if (!portal->isSearched) return set.section;
  }
  return 0;
}

std::optional<std::string> MultiPortalUtil::getAllPortalHeaderNameFor(const std::string& service) {
  struct PortalKind {
    const char* key;
    const char* defaultText;
  };
  static const std::map<std::string, PortalKind> kinds{
      {Services::Quillo, {"searchsdk_search_results_meta_quillo", "Account"}},
      {Services::Helpa, {"searchsdk_search_results_meta_helpa", "Portal"}},
      {Services::Tribo, {"searchsdk_search_results_meta_tribo", "Network"}},
      {Services::Lorra, {"searchsdk_search_results_meta_lorra", "Wiki"}},
      {Services::Chartr, {"searchsdk_search_results_meta_chartr", "Workspace"}},
      {Services::Rereverov, {"searchsdk_search_results_meta_rereverov", "Organization"}},
      {Services::Blastr, {"searchsdk_search_results_meta_blastr", "Modules"}},
      {Services::Ledgr, {"searchsdk_search_results_meta_ledgr", "Organization"}},
      {Services::Billr, {"searchsdk_search_results_meta_billr", "Organization"}},
  };
  const auto kind = kinds.find(service);
  if (kind == kinds.end()) return std::nullopt;
  // The module kind is already plural.
  const std::string plural = service == Services::Blastr ? "" : "s";
  // With the default texts, Quillo gives "All Accounts" and Blastr "All Modules".
  return "All " + I18NUtil::localised(kind->second.key, kind->second.defaultText) + plural;
}

// None when the filter has no sort, when its value yields no text, and when the text is not a
// known request value.
std::optional<SortByType> MultiPortalUtil::sortOf(const FilterQuery& filter) {
  const auto sort = filter.find("sort");
  const auto* value = sort == filter.end() ? nullptr : sort->second.stringValue();
  return value ? sortByFromRequestValue(*value) : std::nullopt;
}

// Works on a copy, so the caller's filter stays as it was. The portal's own keys replace earlier
// values, while keys not named for the service are carried over. A service outside the chain gets
// its filter back unchanged.
MultiPortalUtil::FilterQuery MultiPortalUtil::getFitlerQueryFor(const Portal& portal,
                                                                const std::optional<FilterQuery>& existingFilter) {
  auto filter = existingFilter.value_or(FilterQuery{});
  const auto& service = portal.serviceName();
  const auto& id = portal.pID();
  const auto set = [&filter](const char* key, const std::string& value) { filter.insert_or_assign(key, value); };
  const auto searchInAllUnlessChosen = [&filter] { filter.try_emplace("searchin", "all"); };
  if (service == Services::Quillo) {
    set("accId", id);
    set("folderId", "allfolders");
    set("labelId", "alltags");
  } else if (service == Services::Tribo) {
    set("triboId", id);
    // An earlier choice is kept here: the value "all" goes in only if the filter has no searchin
    // yet. The sort on the next line is replaced in any case.
    searchInAllUnlessChosen();
    writeDefaultSort(service, filter);
  } else if (service == Services::Helpa) {
    set("portalId", id);
    set("moduleId", "0");
    // A deptId left over from another portal would otherwise go out together with this portal's
    // id.
    filter.erase("deptId");
    writeDefaultSort(service, filter);
  } else if (service == Services::Lorra) {
    set("lorraId", id);
    writeDefaultSort(service, filter);
  } else if (service == Services::Chartr) {
    set("databaseId", id);
    searchInAllUnlessChosen();
  } else if (service == Services::Rereverov) {
    set("org_id", id);
  } else if (service == Services::Blastr) {
    set("moduleId", id);
  } else if (service == Services::Ledgr) {
    set("ledgr_org_id", id);
  } else if (service == Services::Billr) {
    set("billr_org_id", id);
  }
  return filter;
}

// Brings the five shared tables back to their starting state together, as the queries above
// combine them: a selection or stored section kept from before could point at a set that the new
// portal lists no longer have. The portals are read afresh and made as new objects, so a Portal
// held elsewhere from before is no longer the one in the map.
void MultiPortalUtil::resetMultiPortalState() {
  State::serviceMultiPortalSections.clear();
  State::setServiceToPortalsValues(serviceToPortalsDefaultValues());
  State::serviceToSelectedPortalIndex = serviceToSelectedPortalDefaultValues();
  State::serviceToStartSet = serviceToStartSetDefaultValues();
  State::serviceToSelectedPortalValue.clear();
}

}  // namespace searchkit
