/*
 * Builds the organisation and module drop-downs of this service from the store and the fixed
 * options of the data dictionary. FilterModuleBuilder::build receives a factory lambda that
 * answers an option key with a module, or with null for a key it does not know. The organisation
 * branch leaves the default organisation's id in selectedOrg for the module branch, so the order
 * of keys must put the organisation first.
 */
#include "search_ui/Filters/RereverovFilterResultViewModal.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Constants/I18NKeys.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/DataStore/RereverovModules.h"
#include "search_ui/DataStore/RereverovOrgs.h"
#include "search_ui/Filters/FilterModuleBuilder.h"
#include "search_ui/Filters/FilterVCHelper.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"

namespace searchkit {

RereverovFilterResultViewModal::RereverovFilterResultViewModal()
    : FilterResultViewModel(createRereverovFilterData(), FilterQuery{}) {
  isMultiPortalService = MultiPortalUtil::isMultiPortal(serviceName());
}

std::string RereverovFilterResultViewModal::serviceName() const {
  return searchclient::KSClientServiceNameConstants::Rereverov;
}

FilterResultViewModel::Modules RereverovFilterResultViewModal::createRereverovFilterData() {
  using Titles = I18NUtil::FilterVC::Rereverov::Modules;
  // Unread organisations leave 0, and so does an organisation module whose default is not an id.
  std::int64_t selectedOrg = 0;
  const auto moduleFor = [&selectedOrg](
                             const std::string& key,
                             const FilterModuleBuilder::Entry& entry) -> std::shared_ptr<FilterModule> {
    if (key == "searchsdk_filter_rereverov_org_org_id") {
      DropDownOptions options;
      if (const auto orgs = FilterVCHelper::fetchRereverovOrgs()) {
        // With one organisation the list holds just that row; with two or more, the fixed options
        // precede the rows.
        if (orgs->size() >= 2) options = FilterModuleBuilder::fixedOptions(entry, key);
        options.addRows(*orgs, &RereverovOrgs::rereverov_org_name, &RereverovOrgs::rereverov_org_id);
        // Has to follow addRows, as the default may be one of the rows just added.
        selectedOrg = FilterModuleBuilder::idOf(options.defaultValue()).value_or(0);
      }
      return options.makeModule(Titles::orgs(), "org_id");
    }
    if (key == "searchsdk_filter_rereverov_module_rereverov_id") {
      DropDownOptions options;
      // The fixed options are taken inside this check, so an unreadable module list gives a
      // drop-down without options, whereas a list that is read but empty still shows the fixed
      // ones.
      if (const auto modules = FilterVCHelper::fetchRereverovModules(selectedOrg)) {
        options = FilterModuleBuilder::fixedOptions(entry, key);
        options.addRows(*modules, &RereverovModules::rereverov_name, &RereverovModules::rereverov_id);
      }
      return options.makeModule(Titles::modules(), "rereverovId");
    }
    return nullptr;
  };
  return FilterModuleBuilder::build(FilterConstants::Values::Rereverov::rereverovDataDictionary(),
                                    I18NKeys::FilterVC::Rereverov::moduleOrder, moduleFor);
}

}  // namespace searchkit
