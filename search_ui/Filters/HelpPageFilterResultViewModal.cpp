/*
 * Builds the filter state of the help pages, a single drop-down of applications. The constructor
 * hands freshly built modules and an empty query to the base class, then records whether the
 * service spans several portals. The builder walks the module order and asks a callback for each
 * module.
 */
#include "search_ui/Filters/HelpPageFilterResultViewModal.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Constants/I18NKeys.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/DataStore/HelpPageServices.h"
#include "search_ui/Filters/FilterModuleBuilder.h"
#include "search_ui/Filters/FilterVCHelper.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"

namespace searchkit {

HelpPageFilterResultViewModal::HelpPageFilterResultViewModal()
    : FilterResultViewModel(createHelpPageFilterData(), FilterQuery{}) {
  // Runs in the body, after the base is built, so the call reaches this class's serviceName.
  isMultiPortalService = MultiPortalUtil::isMultiPortal(serviceName());
}

std::string HelpPageFilterResultViewModal::serviceName() const {
  return searchclient::KSClientServiceNameConstants::HelpPages;
}

FilterResultViewModel::Modules HelpPageFilterResultViewModal::createHelpPageFilterData() {
  const auto moduleFor = [](const std::string& key,
                            const FilterModuleBuilder::Entry& entry) -> std::shared_ptr<FilterModule> {
    // Null stands for a key this service has no module for.
    if (key != "searchsdk_filter_helpPage_cI") return nullptr;
    auto options = FilterModuleBuilder::fixedOptions(entry, key);
    // Without a stored list the module is still made, with the fixed options only.
    if (const auto services = FilterVCHelper::fetchHelpPageApplications()) {
      options.addRows(*services, &HelpPageServices::service_name, &HelpPageServices::service_key);
    }
    return options.makeModule(I18NUtil::FilterVC::HelpPages::Modules::applications(),
                              FilterModuleBuilder::requestKey(key));
  };
  return FilterModuleBuilder::build(FilterConstants::Values::HelpPages::HelpPagesDataDictionary(),
                                    I18NKeys::FilterVC::HelpPages::moduleOrder, moduleFor);
}

}  // namespace searchkit
