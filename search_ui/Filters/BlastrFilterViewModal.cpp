/*
 * Builds the marketing service's single drop-down: the fixed options from the option list, then
 * the stored modules. The constructor hands the finished modules to the base class and then sets
 * the multi-portal flag from the service name.
 */
#include "search_ui/Filters/BlastrFilterViewModal.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Constants/I18NKeys.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/DataStore/BlastrModules.h"
#include "search_ui/Filters/DropDownOptions.h"
#include "search_ui/Filters/FilterModuleBuilder.h"
#include "search_ui/Filters/FilterVCHelper.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"

namespace searchkit {

// The modules come from a static function, as they are needed before the base class exists. The
// second argument is absent here, whereas the Buildr and Chartr models pass an empty FilterQuery.
BlastrFilterViewModal::BlastrFilterViewModal() : FilterResultViewModel(createBlastrModules(), std::nullopt) {
  isMultiPortalService = MultiPortalUtil::isMultiPortal(serviceName());
}

std::string BlastrFilterViewModal::serviceName() const {
  return searchclient::KSClientServiceNameConstants::Blastr;
}

FilterResultViewModel::Modules BlastrFilterViewModal::createBlastrModules() {
  const auto moduleFor = [](const std::string& key,
                            const FilterModuleBuilder::Entry& entry) -> std::shared_ptr<FilterModule> {
    if (key != "searchsdk_filter_blastr_module_moduleID") return nullptr;
    auto options = FilterModuleBuilder::fixedOptions(entry, key);
    // If the stored modules can't be read, the drop-down is still made with the fixed options
    // alone.
    if (const auto modules = FilterVCHelper::fetchBlastrModules()) {
      // Rows go in after the fixed options, so a stored module is the default only when there is
      // no fixed one. Ids are sent as decimal text: module 7 becomes "7".
      for (const auto& module : *modules)
        options.add(module->module_name(), std::to_string(module->module_id()));
    }
    // The request key is not the module key's last part ("moduleID").
    return options.makeModule(I18NUtil::FilterVC::Blastr::Modules::modules(), "moduleId");
  };
  return FilterModuleBuilder::build(FilterConstants::Values::Blastr::blastrDataDictionary(),
                                    I18NKeys::FilterVC::Blastr::moduleOrder, moduleFor);
}

}  // namespace searchkit
