// The filters each search carries: a service's defaults and the dictionary of applied choices.

#include <string>

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/Model/WidgetData/ChartrWorkspaceType.h"
#include "search_ui/Constants/FilterConstants.h"
#include "search_ui/DataStore/BillrOrgs.h"
#include "search_ui/DataStore/ChartrWorkspaces.h"
#include "search_ui/DataStore/HelpaPortals.h"
#include "search_ui/DataStore/LedgrOrgs.h"
#include "search_ui/DataStore/QuilloAccounts.h"
#include "search_ui/DataStore/RereverovOrgs.h"
#include "search_ui/DataStore/TriboPortals.h"
#include "search_ui/DataStore/UserLorras.h"
#include "search_ui/Filters/CheckBoxFilterModule.h"
#include "search_ui/Filters/DateDropDownFilterModule.h"
#include "search_ui/Filters/DropDownFilterModule.h"
#include "search_ui/Filters/FilterVCHelper.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/UserPrefManager.h"

namespace searchkit {
namespace {

using Services = searchclient::KSClientServiceNameConstants;
using FilterQuery = FilterResultViewModel::FilterQuery;

// The defaults and the request built from edited choices both write the sort order under this one
// key, so a later write replaces the earlier value and a query holds one sort entry.
constexpr const char* kSort = "sort";
constexpr const char* kByRelevance = "sortrelv";
constexpr const char* kSearchIn = "searchin";
constexpr const char* kAll = "all";
// Has to equal the server key of the module that holds the team choice: getFilterSearchQuery looks
// the team up under it to work out the filter type, and adds no type when the key is missing.
constexpr const char* kVaultoTeam = "VT_teamId";
constexpr const char* kVaultoFilterType = "filter_type";

// The attribute of the first row as decimal text; "0" when there is no row, whatever the cause.
template <class Entity, class Attribute>
std::string firstId(const FilterVCHelper::Rows<Entity>& rows, Attribute attribute) {
  // The absent case is tested first, because an absent list cannot be asked whether it is empty.
  if (!rows || rows->empty()) return "0";
  // The attribute is a pointer to a getter of the row, so one helper serves all these entities: a
  // first row whose getter returns 42 gives "42".
  return std::to_string(((*rows->front()).*attribute)());
}

// The user's own wikis come before the subscribed ones.
std::string firstWikiId() {
  const auto own = FilterVCHelper::fetchLorraPortals(0);
  // An own list that is empty and one that could not be read both fall through to the subscribed
  // wikis.
  if (own && !own->empty()) return firstId(own, &UserLorras::lorra_id);
  return firstId(FilterVCHelper::fetchLorraPortals(1), &UserLorras::lorra_id);
}

// The shared workspaces count only when the personal ones cannot be read at all.
std::string firstWorkspaceId() {
  auto workspaces = FilterVCHelper::fetchChartrResults(searchclient::ChartrWorkspaceType::personal);
  // Tests for an absent list, not an empty one: personal workspaces that were read but are none
  // leave the result at "0".
  if (!workspaces) workspaces = FilterVCHelper::fetchChartrResults(searchclient::ChartrWorkspaceType::shared);
  return firstId(workspaces, &ChartrWorkspaces::workspace_id);
}

// How the file-storage server reads the team id: the fixed static workspaces and the organisation
// folder, else a team of the user's edition.
std::string vaultoFilterType(const std::string& teamId, std::optional<searchclient::VaultoEdition> edition) {
  if (teamId == "0" || teamId == "1" || teamId == "2") return "staticWS";
  if (teamId == "3") return "orgFolder";
  // An absent edition compares unequal to any value, so a user without a stored edition gets
  // "tFolder". Team "7" gives "team" under the enterprise edition and "tFolder" otherwise.
  return edition == searchclient::VaultoEdition::enterprise ? "team" : "tFolder";
}

// Copies the edited choice to the applied layer, which resetBackToDefaultState later restores
// from, and then writes its server value. Two modules with the same server key share one entry,
// and the later module in the list wins.
void commitInto(FilterQuery& query, DropDownFilterModule& module) {
  module.currentDefaultSelectionValueName = module.selectionValueName;
  module.currentDefaultSelectionValuekey = module.selectionValueKey;
  query[module.serverKey] = module.selectionValueKey;
}

// All days means no date limit, so both layers lose their bounds and the query gets no date entry.
// Without the clearing, bounds from an earlier range would stay in the module behind an all-days
// choice.
void commitInto(FilterQuery& query, DateDropDownFilterModule& module) {
  module.currentDefaultSelection_DateType = module.selection_DateType;
  if (module.selection_DateType == DateFilterType::allDays) {
    module.selection_FromDateValueKey.reset();
    module.selection_ToDateValueKey.reset();
    module.currentDefaultSelection_FromDateValueKey.reset();
    module.currentDefaultSelection_ToDateValueKey.reset();
    return;
  }
  module.currentDefaultSelection_FromDateValueKey = module.selection_FromDateValueKey;
  module.currentDefaultSelection_ToDateValueKey = module.selection_ToDateValueKey;
  // The bounds are tested one by one, so a range may be open at one end: a from date without a to
  // date adds one entry.
  if (module.selection_FromDateValueKey) query[module.fromDateServerKey] = *module.selection_FromDateValueKey;
  if (module.selection_ToDateValueKey) query[module.toDateServerKey] = *module.selection_ToDateValueKey;
}

// An unticked box adds no entry at all instead of a false one, while its state is still committed
// as the applied one.
void commitInto(FilterQuery& query, CheckBoxFilterModule& module) {
  module.currentDefaultStatus = module.selectionStatus;
  if (module.selectionStatus) query[module.serverKey] = true;
}

}  // namespace

std::optional<searchclient::VaultoEdition> FilterVCHelper::currentVaultoEdition() {
  // The edition is stored per numeric user id, so the text id is parsed first and the preferences
  // are not asked when that fails.
  const auto kuid = KeloSearchKit::kuidNumber(KeloSearchKit::sharedInstance()->getCurrentUserKUID());
  return kuid ? UserPrefManager::getVaultoEdition(*kuid) : std::nullopt;
}

// The first matching service returns its own set. Portal and account ids are read from the store
// during the call, and no filter module is read or changed, so this also works before a filter
// state exists.
FilterResultViewModel::FilterQuery FilterVCHelper::getDefaultFilters(const std::string& serviceName) {
  // Wrapped in a lambda so that the portal check runs just for the services whose defaults depend
  // on it.
  const auto multiPortal = [&] { return MultiPortalUtil::isMultiPortal(serviceName); };
  if (serviceName == Services::All) return {{kSort, kByRelevance}, {kSearchIn, kAll}};
  if (serviceName == Services::Jabbro) return {{kSort, kByRelevance}, {"moduleId", "0"}};
  if (serviceName == Services::Lorra) {
    if (multiPortal()) return {{kSort, kByRelevance}};
    // The wiki goes under the help desk's portal key, not the wiki module's own.
    return {{"portalId", firstWikiId()}, {kSort, kByRelevance}};
  }
  if (serviceName == Services::Helpa) {
    if (multiPortal()) return {{kSort, kByRelevance}};
    // With no stored portal the id becomes "0", which is also the value of the portal list's
    // all-portals option.
    return {{"portalId", firstId(fetchHelpaPortals(), &HelpaPortals::portal_id)},
            {"deptId", "0"},
            {"moduleId", "0"},
            {kSort, kByRelevance}};
  }
  if (serviceName == Services::Tribo) {
    if (multiPortal()) return {{kSort, kByRelevance}, {kSearchIn, kAll}};
    return {{"triboId", firstId(fetchTriboPortals(), &TriboPortals::portal_id)},
            {kSort, kByRelevance},
            {kSearchIn, kAll}};
  }
  if (serviceName == Services::Documents || serviceName == Services::Vaulto) return {{kSort, kByRelevance}};
  if (serviceName == Services::Buildr) return {{"appsType", "all_apps"}};
  if (serviceName == Services::Chartr) {
    if (multiPortal()) return {};
    return {{"databaseId", firstWorkspaceId()}, {kSearchIn, kAll}};
  }
  if (serviceName == Services::Ledgr) {
    if (multiPortal()) return {};
    return {{"ledgr_org_id", firstId(fetchLedgrOrgs(), &LedgrOrgs::org_id)}, {kSearchIn, kAll}};
  }
  if (serviceName == Services::Billr) {
    if (multiPortal()) return {};
    return {{"billr_org_id", firstId(fetchBillrOrgs(), &BillrOrgs::org_id)}, {kSearchIn, kAll}};
  }
  if (serviceName == Services::Quillo) {
    if (multiPortal()) return {};
    return {{"accId", firstId(fetchQuilloAccounts(), &QuilloAccounts::account_id)},
            {"folderId", "allfolders"}};
  }
  if (serviceName == Services::Rereverov) {
    if (multiPortal()) return {};
    return {{"org_id", firstId(fetchRereverovOrgs(), &RereverovOrgs::rereverov_org_id)},
            {"rereverovId", "0"}};
  }
  // Any other service name ends here with an empty query, not an error.
  return {};
}

// The model is const, but its modules are reached through shared pointers and do change: building
// the query is also what commits the choices. A call made just to look at the query would
// therefore lose the earlier applied choices.
FilterResultViewModel::FilterQuery FilterVCHelper::getFilterSearchQuery(
    const FilterResultViewModel& filterResultModal) {
  SearchResultsViewModel::ResultVC::isFilterEnabled = true;
  FilterQuery query;
  for (const auto& module : filterResultModal.filtersResultArray) {
    // The kinds are tried in turn, and a module of none of the three adds nothing to the query.
    if (const auto dropDown = std::dynamic_pointer_cast<DropDownFilterModule>(module)) {
      commitInto(query, *dropDown);
    } else if (const auto date = std::dynamic_pointer_cast<DateDropDownFilterModule>(module)) {
      commitInto(query, *date);
    } else if (const auto checkBox = std::dynamic_pointer_cast<CheckBoxFilterModule>(module)) {
      commitInto(query, *checkBox);
    }
  }
  // Runs after the modules, so a sort order chosen for the service replaces one that a module
  // wrote under the same key.
  const auto& sorts = SearchResultsViewModel::serviceToSortBySelectedValues;
  if (const auto sort = sorts.find(filterResultModal.serviceName()); sort != sorts.end()) {
    query[kSort] = sortByRequestValue(sort->second);
  }
  // Read on every call, so that a new download's edition counts at once.
  const auto edition = FilterVCHelper::currentVaultoEdition();
  // Needs the finished module loop, since the team comes from one of the modules. A team value
  // that is not text adds no filter type.
  if (const auto team = query.find(kVaultoTeam); team != query.end() && team->second.stringValue()) {
    query[kVaultoFilterType] = vaultoFilterType(*team->second.stringValue(), edition);
  }
  // A from date can also reach the query as plain text from a drop-down with that server key. The
  // text "alldays" is no date, so the entry is taken out before the query is returned.
  if (const auto from = query.find(FilterConstants::Keys::DateFilterKeys::FROM_DATE);
      from != query.end() && from->second.stringValue() && *from->second.stringValue() == "alldays") {
    query.erase(from);
  }
  return query;
}

}  // namespace searchkit
