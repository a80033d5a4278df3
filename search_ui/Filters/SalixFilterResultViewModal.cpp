/*
 * Builds this service's single filter module, a drop-down of the stored modules placed after the
 * fixed options of the data dictionary. The factory lambda given to FilterModuleBuilder::build
 * answers one option key and returns null for the rest.
 */
#include "search_ui/Filters/SalixFilterResultViewModal.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Constants/I18NKeys.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/DataStore/SalixModules.h"
#include "search_ui/Filters/FilterModuleBuilder.h"
#include "search_ui/Filters/FilterVCHelper.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"

namespace searchkit {

SalixFilterResultViewModal::SalixFilterResultViewModal()
    : FilterResultViewModel(createSalixFilterData(), FilterQuery{}) {
  isMultiPortalService = MultiPortalUtil::isMultiPortal(serviceName());
}

std::string SalixFilterResultViewModal::serviceName() const {
  return searchclient::KSClientServiceNameConstants::Salix;
}

FilterResultViewModel::Modules SalixFilterResultViewModal::createSalixFilterData() {
  const auto moduleFor = [](const std::string& key,
                            const FilterModuleBuilder::Entry& entry) -> std::shared_ptr<FilterModule> {
    // Another key added to the module order gets no module until it is handled here.
    if (key != "searchsdk_filter_salix_moduleName") return nullptr;
    auto options = FilterModuleBuilder::fixedOptions(entry, key);
    // When the modules cannot be read, the drop-down keeps its fixed options alone.
    if (const auto modules = FilterVCHelper::fetchSalixModules()) {
      // Rows are added one by one instead of through addRows, because a row may have to be
      // skipped.
      for (const auto& module : *modules) {
        // A module without a display name cannot be listed; one without a query name is listed
        // without a value.
        if (const auto name = module->module_display_name()) options.add(*name, module->module_query_name());
      }
    }
    return options.makeModule(I18NUtil::FilterVC::Salix::Modules::modules(),
                              FilterModuleBuilder::requestKey(key));
  };
  return FilterModuleBuilder::build(FilterConstants::Values::Salix::SalixDataDictionary(),
                                    I18NKeys::FilterVC::Salix::moduleOrder, moduleFor);
}

}  // namespace searchkit
