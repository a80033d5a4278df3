/*
 * Builds the accounting service's filter modules by joining the fixed options of the data
 * dictionary with the organisations and modules in the store. A factory lambda turns one option
 * key into one module, or null for a key it does not handle, and FilterModuleBuilder::build
 * receives it with the dictionary and the module order. The organisation branch writes selectedOrg
 * and the search-in branch reads it, so the organisation key has to come first in that order.
 */
#include "search_ui/Filters/LedgrFilterViewModal.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Constants/I18NKeys.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/DataStore/LedgrOrgModules.h"
#include "search_ui/DataStore/LedgrOrgs.h"
#include "search_ui/Filters/DropDownOptions.h"
#include "search_ui/Filters/FilterModuleBuilder.h"
#include "search_ui/Filters/FilterVCHelper.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"

namespace searchkit {

LedgrFilterViewModal::LedgrFilterViewModal() : FilterResultViewModel(createLedgrFilterData(), std::nullopt) {
  // The class's own serviceName() answers here, because the base part is complete once the
  // constructor body runs.
  isMultiPortalService = MultiPortalUtil::isMultiPortal(serviceName());
}

std::string LedgrFilterViewModal::serviceName() const {
  return searchclient::KSClientServiceNameConstants::Ledgr;
}

FilterResultViewModel::Modules LedgrFilterViewModal::createLedgrFilterData() {
  using Titles = I18NUtil::FilterVC::Ledgr::Modules;
  // Unread organisations leave 0; an organisation module whose default is not an id, -1.
  std::int64_t selectedOrg = 0;
  const auto moduleFor = [&selectedOrg](
                             const std::string& key,
                             const FilterModuleBuilder::Entry& entry) -> std::shared_ptr<FilterModule> {
    if (key == "searchsdk_filter_ledgr_org_org_id") {
      DropDownOptions options;
      const auto orgs = FilterVCHelper::fetchLedgrOrgs();
      if (orgs) {
        // A single organisation is listed without the fixed options; from two on, the fixed
        // options come before the rows.
        if (orgs->size() >= 2) options = FilterModuleBuilder::fixedOptions(entry, key);
        options.addRows(*orgs, &LedgrOrgs::org_name, &LedgrOrgs::org_id);
        // Read after the rows are added, since the default may come from them.
        selectedOrg = FilterModuleBuilder::idOf(options.defaultValue()).value_or(-1);
      }
      return options.makeModule(Titles::orgs(), "ledgr_org_id");
    }
    if (key == "searchsdk_filter_ledgr_module_searchin") {
      auto options = FilterModuleBuilder::fixedOptions(entry, key);
      // If the modules cannot be read, the fixed options stand alone.
      if (const auto modules = FilterVCHelper::fetchLedgrModules(selectedOrg)) {
        options.addRows(*modules, &LedgrOrgModules::module_name, [](const LedgrOrgModules& module) {
          // The value sent is derived from the module id, not the id itself.
          return FilterModuleBuilder::accountingModuleValue(module.module_id());
        });
      }
      return options.makeModule(Titles::modules(), "searchin");
    }
    return nullptr;
  };
  return FilterModuleBuilder::build(FilterConstants::Values::Ledgr::ledgrDataDictionary(),
                                    I18NKeys::FilterVC::Ledgr::moduleOrder, moduleFor);
}

}  // namespace searchkit
