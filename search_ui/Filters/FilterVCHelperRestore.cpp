// A saved search turned back into a running search: query, mention, tab, portal and filters.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/foundation/PercentEncoding.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/Utils/Base10Integer.h"
#include "search_ui/Constants/FilterConstants.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/DataStore/SavedSearches.h"
#include "search_ui/Filters/CheckBoxFilterModule.h"
#include "search_ui/Filters/DateDropDownFilterModule.h"
#include "search_ui/Filters/DropDownFilterModule.h"
#include "search_ui/Filters/FilterVCHelper.h"
#include "search_ui/Filters/SavedSearchQueryState.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResults/UserPrefOrder.h"
#include "search_ui/UserPrefManager.h"
#include "search_ui/Utils/SearchKitLogger.h"

namespace searchkit {
namespace {

using Services = searchclient::KSClientServiceNameConstants;
using State = SearchResultsViewModel;
using Entry = SavedSearchQueryState::Entry;
using FilterQuery = FilterResultViewModel::FilterQuery;
using Keys = FilterConstants::Keys;
using DateModule = FilterConstants::SaveSearch::DateModule;
using Titles = I18NUtil::FilterVC;

// Ids arrive as text, and the rebuilds that take a number parse them here. An empty result means
// the text is no base-10 integer; the callers then skip the rebuild, except the two ORG_ID
// branches in restoreDropDown, which go on with 0.
std::optional<std::int64_t> savedId(const std::string& text) {
  return searchclient::Base10Integer::parse(text);
}

// Rule 6 of a drop-down: an option whose value is the saved one is chosen, and a parent of other
// modules rebuilds them, keeping their own saved choices.
void chooseOption(const std::shared_ptr<FilterResultViewModel>& filters, DropDownFilterModule& module,
                  const std::string& name, const std::string& value, const std::string& service) {
  // The edited and the applied layer get the same name, so FilterViewController::holdsUnsentInput
  // does not take a restored choice for an unapplied edit.
  module.selectionValueName = name;
  module.currentDefaultSelectionValueName = name;
  const auto mode = FilterResetMode::CurrentDefaultSelection;
  if (module.filterName == Titles::Helpa::Modules::portals()) {
    // The names are already set, so an id that does not parse still leaves the option chosen; just
    // the rebuild of the dependent modules is skipped.
    if (const auto portal = savedId(value))
      FilterVCHelper::reSetHelpaDepartmentAndModules(filters, *portal, nullptr, mode);
  } else if (module.filterName == Titles::Rereverov::Modules::orgs()) {
    if (const auto org = savedId(value)) FilterVCHelper::reSetRereverovModules(filters, *org, nullptr, mode);
  } else if (service == Services::Vaulto &&
             (module.filterName == Titles::Vaulto::Modules::teams() ||
              (module.filterName == Titles::Vaulto::Modules::locations() &&
               FilterVCHelper::currentVaultoEdition() == searchclient::VaultoEdition::enterprise))) {
    // The value is handed over as text, without the parse the branches above need. A locations
    // module gets here in the enterprise edition only, a teams module in any edition.
    FilterVCHelper::reSetVaultoFolders(filters, value, nullptr, mode);
  }
}

// Puts one saved value back into one drop-down. The saved text becomes the key of both layers
// before any option is compared, so it stands even if nothing matches; the loop below sets the
// display name on a match only. A value that is no string gives an empty key and matches no
// option.
void restoreDropDown(const std::shared_ptr<FilterResultViewModel>& filters,
                     const std::shared_ptr<DropDownFilterModule>& dropDown,
                     const platform::PropertyValue& value, const std::string& service) {
  auto& module = *dropDown;
  const auto* text = value.stringValue();
  const std::string saved = text ? *text : std::string();
  module.currentDefaultSelectionValuekey = saved;
  module.selectionValueKey = saved;
  const bool workspaces =
      module.serverKey == Keys::ChartrFilterKeys::WORKSPACE_ID && service == Services::Chartr;
  const bool wikis = module.serverKey == Keys::LorraFilterKeys::LORRAID && service == Services::Lorra;
  if (workspaces || wikis) {
    // Every option triggers the same rebuild of the list, so it is made once.
    const auto id = savedId(saved);
    // With no options, or with an id that does not parse, the restore ends here: the saved key is
    // in place and no rebuild is made.
    if (module.filterNameServerValuePairs.empty() || !id) return;
    if (workspaces) {
      FilterVCHelper::resetChartrFilters(dropDown, filters, *id);
    } else {
      FilterVCHelper::resetLorraFilters(dropDown, filters, *id);
    }
    return;
  }
  const auto accountTitle = Titles::Quillo::Modules::account();
  // The rebuilds may change the options' module list, never this module's options.
  const auto options = module.filterNameServerValuePairs;
  // The walk does not stop at a match. If two options carry the saved value, both are handled and
  // the name of the later one stays.
  for (const auto& [name, serverValue] : options) {
    // The account is matched by name, not by server value. With "Work" saved and an option pair of
    // "Work" and "42", the name "Work" is chosen and 42 is the account whose folders and tags are
    // rebuilt.
    if (text && name == saved && module.filterName == accountTitle) {
      module.selectionValueName = saved;
      module.currentDefaultSelectionValueName = saved;
      if (const auto account = savedId(serverValue)) {
        FilterVCHelper::resetFoldersAndTagsForQuillo(filters, *account, saved, nullptr,
                                                     FilterResetMode::Default);
      }
    } else if (!text || saved != serverValue) {
      continue;
    } else if (module.serverKey == Keys::LedgrFilterKeys::ORG_ID && service == Services::Ledgr) {
      module.selectionValueName = name;
      module.currentDefaultSelectionValueName = name;
      FilterVCHelper::reSetLedgrModules(filters, savedId(serverValue).value_or(0), nullptr,
                                        FilterResetMode::CurrentDefaultSelection);
    } else if (module.serverKey == Keys::billrFilterKeys::ORG_ID && service == Services::Billr) {
      module.selectionValueName = name;
      module.currentDefaultSelectionValueName = name;
      FilterVCHelper::reSetBillrModules(filters, savedId(serverValue).value_or(0), nullptr,
                                        FilterResetMode::CurrentDefaultSelection);
    } else {
      chooseOption(filters, module, name, serverValue, service);
    }
  }
}

// Both bounds go into the query and into every date module with the date title. The two layers of
// such a module receive equal values, so the range counts as applied and not as a pending edit.
void restoreDate(const FilterResultViewModel& filters, const Entry& entry, const std::string& kind,
                 FilterQuery& query) {
  const auto [from, to] = DateModule::GetFromDateAndToDate(kind, entry.fromdate, entry.todate);
  query[Keys::DateFilterKeys::FROM_DATE] = from;
  query[Keys::DateFilterKeys::TO_DATE] = to;
  const auto title = Titles::Date::dateModuleName();
  const auto type = DateModule::GetSaveSearchDateFilterDisplayValue(kind);
  for (const auto& module : filters.filtersResultArray) {
    const auto date = std::dynamic_pointer_cast<DateDropDownFilterModule>(module);
    if (!date || date->filterName != title) continue;
    date->currentDefaultSelection_DateType = type;
    date->selection_DateType = type;
    date->fromDateServerKey = Keys::DateFilterKeys::FROM_DATE;
    date->toDateServerKey = Keys::DateFilterKeys::TO_DATE;
    date->currentDefaultSelection_FromDateValueKey = from;
    date->selection_FromDateValueKey = from;
    date->currentDefaultSelection_ToDateValueKey = to;
    date->selection_ToDateValueKey = to;
  }
}

// One saved filter goes to two places: into the query, and into the modules whose serverKey equals
// the entry's type, so that the filter screen agrees with what is searched.
void restoreEntry(const std::shared_ptr<FilterResultViewModel>& filters, const Entry& entry,
                  const std::string& service, FilterQuery& query) {
  const auto* kind = entry.value.stringValue();
  // A date kind is replaced by its two bounds, and the early return keeps the kind itself out of
  // the query. "alldays" is exempt: it takes the general path and is stored under the entry's
  // type.
  if (entry.type == FilterConstants::SaveSearch::DateModule::Key && kind && *kind != "alldays") {
    restoreDate(*filters, entry, *kind, query);
    return;
  }
  // Stored before the decoding below, so the query keeps the value as it was saved and the plain
  // text serves the modules alone.
  query[entry.type] = entry.value;
  auto value = entry.value;
  if (service == Services::Staffa) {
    // The department names were saved escaped; the options hold them plain.
    const auto* escaped = entry.value.stringValue();
    const auto plain = escaped ? platform::PercentEncoding::decode(*escaped) : std::nullopt;
    value = plain ? platform::PropertyValue(*plain) : platform::PropertyValue();
  }
  // A rebuild may insert or remove modules: the list as it was is walked.
  const auto modules = filters->filtersResultArray;
  for (const auto& module : modules) {
    if (const auto dropDown = std::dynamic_pointer_cast<DropDownFilterModule>(module)) {
      if (dropDown->serverKey == entry.type) restoreDropDown(filters, dropDown, value, service);
    } else if (const auto checkBox = std::dynamic_pointer_cast<CheckBoxFilterModule>(module)) {
      const auto ticked = value.boolValue();
      // The test on ticked asks whether there is a boolean at all, not whether it is true: a saved
      // false is restored as well.
      if (checkBox->serverKey != entry.type || !ticked) continue;
      checkBox->currentDefaultStatus = *ticked;
      checkBox->selectionStatus = *ticked;
    }
  }
}

// A mentionedKuid of -1 stands for no mention. Flag, name and id are written in both cases, so
// nothing of an earlier mention survives.
void restoreMention(const SavedSearchQueryState& state) {
  State::QueryVC::isNamelabledisplay = false;
  if (state.mentionedKuid == -1) {
    State::QueryVC::isAtMensionSelected = false;
    State::QueryVC::suggestionContactName.clear();
  } else {
    State::QueryVC::isAtMensionSelected = true;
    State::QueryVC::suggestionContactName = state.mentionedName.value_or("");
  }
  State::QueryVC::suggestionKUID = state.mentionedKuid;
}

// Gives the position of the first tab of this service. Without a match it equals the number of
// tabs, say 4 for four tabs, and FilterViewController::selectedServiceKey then falls back on the
// service name.
std::int64_t savedTabIndex(const std::string& service) {
  const auto tabs = UserPrefOrder::entries();
  const auto found = std::find_if(tabs.begin(), tabs.end(),
                                  [&](const IndicatorInfo& tab) { return tab.serviceName == service; });
  return found - tabs.begin();
}

}  // namespace

// Reads the saved state before it changes anything, so an unreadable search leaves the running one
// as it was. The presentation comes last, once portal, service, query, mention and filters are in
// place.
void FilterVCHelper::ConvertDataAndPresentResultVC(const SavedSearches& savedSearch) {
  const auto service = savedSearch.service_name().value_or(Services::All);
  const auto json = savedSearch.query_state_json();
  const auto state = json ? SavedSearchQueryState::read(*json) : std::nullopt;
  if (!state) {
    SearchKitLogger::errorLog("The saved search cannot be read; it is not opened");
    return;
  }
  MultiPortalUtil::resetMultiPortalState();
  if (const auto portalId = savedSearch.portal_id(); portalId && service != Services::All) {
    if (const auto portal = MultiPortalUtil::getPortalFor(service, *portalId)) {
      State::serviceToSelectedPortalIndex[service] = portal->setIndexPath();
      State::serviceToSelectedPortalValue[service] = portal;
    }
  }
  State::selectedServiceName = service;
  State::selectedServiceIndex = savedTabIndex(service);
  State::QueryVC::suggestionPageSearchText = state->query;
  restoreMention(*state);

  // Not reset first: modules the saved filters leave out keep their choices.
  const auto filters = getFilterViewModelForCurrentService(service);
  if (state->filters) {
    // The order matters because restoring a parent module may rebuild others; restoreEntry copies
    // the module list anew for each entry, so later entries find the rebuilt modules.
    const auto entries = state->appliedOrder(service);
    if (!entries.empty()) filters->isFilterApplied = true;
    FilterQuery query;
    for (const auto& entry : entries) restoreEntry(filters, entry, service, query);
    // Moved in once complete, so the former query is replaced as a whole, even by an empty one.
    filters->filterSearchQuery = std::move(query);
  }
  // The portal lists were read afresh above; reading them again would part the chosen portal from
  // its list.
  State::serviceMultiPortalSections.clear();
  KeloSearchKit::sharedInstance()->presentResultVC(true);
}

}  // namespace searchkit
