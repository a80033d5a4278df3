/*
 * Builds the reporting service's filter modules: a workspace drop-down filled from stored rows and
 * a view type taken from the option list. The callback returns a module for either key and null
 * for any other, while the order comes from the module order given to the builder. Unlike the
 * Billr callback it shares nothing between calls, so neither module depends on the other.
 */
#include "search_ui/Filters/ChartrFilterResultViewModal.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Constants/I18NKeys.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/DataStore/ChartrWorkspaces.h"
#include "search_ui/Filters/FilterModuleBuilder.h"
#include "search_ui/Filters/FilterVCHelper.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"

namespace searchkit {

ChartrFilterResultViewModal::ChartrFilterResultViewModal()
    : FilterResultViewModel(createChartrFilterData(), FilterQuery{}) {
  isMultiPortalService = MultiPortalUtil::isMultiPortal(serviceName());
}

std::string ChartrFilterResultViewModal::serviceName() const {
  return searchclient::KSClientServiceNameConstants::Chartr;
}

FilterResultViewModel::Modules ChartrFilterResultViewModal::createChartrFilterData() {
  using Titles = I18NUtil::FilterVC::Chartr::Modules;
  const auto moduleFor = [](const std::string& key,
                            const FilterModuleBuilder::Entry& entry) -> std::shared_ptr<FilterModule> {
    if (key == "searchsdk_filter_chartr_databaseId") {
      using Type = searchclient::ChartrWorkspaceType;
      // The user's own workspaces, then the shared ones; a list that cannot be read adds none.
      std::vector<std::shared_ptr<ChartrWorkspaces>> workspaces;
      // Each kind is fetched on its own, so a failure for one still leaves the other's workspaces
      // in the list.
      for (const auto type : {Type::personal, Type::shared}) {
        if (const auto part = FilterVCHelper::fetchChartrResults(type)) {
          workspaces.insert(workspaces.end(), part->begin(), part->end());
        }
      }
      DropDownOptions options;
      // The count covers both kinds together, so one personal and one shared workspace are enough
      // for the entry. It has to be added before the rows, because the first option becomes the
      // default: with two workspaces the default value is "0", with a single one of id 15 it is
      // "15", and with none the drop-down is empty.
      if (workspaces.size() >= 2) {
        options.add(FilterModuleBuilder::allPortals(searchclient::KSClientServiceNameConstants::Chartr,
                                                    "All WorkSpaces"),
                    "0");
      }
      options.addRows(workspaces, &ChartrWorkspaces::workspace_name, &ChartrWorkspaces::workspace_id);
      // The request key is derived from the module key here, where Blastr has to spell out its
      // own.
      return options.makeModule(Titles::workSpaces(), FilterModuleBuilder::requestKey(key));
    }
    // Has no stored rows to add, so the option list's entry gives the whole module.
    if (key == "searchsdk_filter_chartr_searchin")
      return FilterModuleBuilder::fixedModule(entry, key, Titles::viewType());
    return nullptr;
  };
  return FilterModuleBuilder::build(FilterConstants::Values::Chartr::ChartrDataDictionary(),
                                    I18NKeys::FilterVC::Chartr::moduleOrder, moduleFor);
}

}  // namespace searchkit
