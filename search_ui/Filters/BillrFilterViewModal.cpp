/*
 * Builds the invoicing service's two drop-downs, organisations and the modules of one
 * organisation. FilterModuleBuilder::build receives the option dictionary, the module order and a
 * callback that makes the module for a key. The callback keeps the default organisation in a
 * shared local, which its organisation branch writes and its module branch reads, so the
 * organisation key has to come before the module key.
 */
#include "search_ui/Filters/BillrFilterViewModal.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Constants/I18NKeys.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/DataStore/BillrOrgModules.h"
#include "search_ui/DataStore/BillrOrgs.h"
#include "search_ui/Filters/FilterModuleBuilder.h"
#include "search_ui/Filters/FilterVCHelper.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"

namespace searchkit {

BillrFilterViewModal::BillrFilterViewModal() : FilterResultViewModel(createBillrFilterData(), std::nullopt) {
  // Within a constructor the virtual call resolves to this class's own serviceName.
  isMultiPortalService = MultiPortalUtil::isMultiPortal(serviceName());
}

std::string BillrFilterViewModal::serviceName() const {
  return searchclient::KSClientServiceNameConstants::Billr;
}

FilterResultViewModel::Modules BillrFilterViewModal::createBillrFilterData() {
  using Titles = I18NUtil::FilterVC::Billr::Modules;
  // No organisations, or a default that is not an id: the modules of organisation 0.
  std::int64_t selectedOrg = 0;
  // Captures by reference so that one call sees what an earlier one wrote; the callback must
  // therefore not outlive this function.
  const auto moduleFor = [&selectedOrg](
                             const std::string& key,
                             const FilterModuleBuilder::Entry& entry) -> std::shared_ptr<FilterModule> {
    if (key == "searchsdk_filter_billr_org_org_id") {
      DropDownOptions options;
      if (const auto orgs = FilterVCHelper::fetchBillrOrgs()) {
        // The fixed options are offered only when there are two or more organisations. A single
        // named organisation with id 42 is thus the first option and the default, and selectedOrg
        // becomes 42.
        if (orgs->size() >= 2) options = FilterModuleBuilder::fixedOptions(entry, key);
        options.addRows(*orgs, &BillrOrgs::org_name, &BillrOrgs::org_id);
      }
      selectedOrg = FilterModuleBuilder::idOf(options.defaultValue()).value_or(0);
      return options.makeModule(Titles::orgs(), "billr_org_id");
    }
    if (key == "searchsdk_filter_billr_module_searchin") {
      auto options = FilterModuleBuilder::fixedOptions(entry, key);
      // Uses the organisation settled above; if the rows can't be read, only the fixed options
      // remain.
      if (const auto modules = FilterVCHelper::fetchBillrModules(selectedOrg)) {
        options.addRows(*modules, &BillrOrgModules::module_name, [](const BillrOrgModules& module) {
          return FilterModuleBuilder::accountingModuleValue(module.module_id());
        });
      }
      return options.makeModule(Titles::modules(), "searchin");
    }
    return nullptr;
  };
  return FilterModuleBuilder::build(FilterConstants::Values::Billr::billrDataDictionary(),
                                    I18NKeys::FilterVC::Billr::moduleOrder, moduleFor);
}

}  // namespace searchkit
