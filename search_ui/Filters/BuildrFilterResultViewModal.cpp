/*
 * Builds the app-builder service's single filter module, the application kinds. It comes wholly
 * from the option list's entry, so no stored rows are read here.
 */
#include "search_ui/Filters/BuildrFilterResultViewModal.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Constants/I18NKeys.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/Filters/FilterModuleBuilder.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"

namespace searchkit {

// Starts the base with an empty FilterQuery rather than an absent one, as the Billr and Blastr
// models do not.
BuildrFilterResultViewModal::BuildrFilterResultViewModal()
    : FilterResultViewModel(createBuildrFilterData(), FilterQuery{}) {
  isMultiPortalService = MultiPortalUtil::isMultiPortal(serviceName());
}

std::string BuildrFilterResultViewModal::serviceName() const {
  return searchclient::KSClientServiceNameConstants::Buildr;
}

FilterResultViewModel::Modules BuildrFilterResultViewModal::createBuildrFilterData() {
  const auto moduleFor = [](const std::string& key,
                            const FilterModuleBuilder::Entry& entry) -> std::shared_ptr<FilterModule> {
    if (key != "searchsdk_filter_buildr_appsType") return nullptr;
    // The title is looked up under the module key itself, so renaming the key also changes which
    // string is looked up.
    return FilterModuleBuilder::fixedModule(entry, key, I18NUtil::localised(key, "Applications"));
  };
  return FilterModuleBuilder::build(FilterConstants::Values::Buildr::BuildrDataDictionary(),
                                    I18NKeys::FilterVC::Buildr::moduleOrder, moduleFor);
}

}  // namespace searchkit
