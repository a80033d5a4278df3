/*
 * Builds the Jabbro filter state from two kinds of module: a drop-down whose options are all
 * fixed, and the shared date filter. Unlike a service with stored portals it fetches no rows here,
 * so neither module depends on the other. The constructor gives the modules to the base class with
 * an empty query.
 */
#include "search_ui/Filters/JabbroFilterResultViewModal.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Constants/I18NKeys.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/Filters/DateDropDownFilterModule.h"
#include "search_ui/Filters/FilterModuleBuilder.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"

namespace searchkit {

JabbroFilterResultViewModal::JabbroFilterResultViewModal()
    : FilterResultViewModel(createJabbroFilterData(), FilterQuery{}) {
  isMultiPortalService = MultiPortalUtil::isMultiPortal(serviceName());
}

std::string JabbroFilterResultViewModal::serviceName() const {
  return searchclient::KSClientServiceNameConstants::Jabbro;
}

FilterResultViewModel::Modules JabbroFilterResultViewModal::createJabbroFilterData() {
  const auto moduleFor = [](const std::string& key,
                            const FilterModuleBuilder::Entry& entry) -> std::shared_ptr<FilterModule> {
    if (key == "searchsdk_filter_jabbro_moduleId") {
      return FilterModuleBuilder::fixedModule(entry, key, I18NUtil::FilterVC::Jabbro::Modules::Module());
    }
    // The date module takes nothing from the dictionary entry; it brings its own options.
    if (key == I18NKeys::SharedModules::date) return DateDropDownFilterModule::createDateFilter();
    return nullptr;
  };
  return FilterModuleBuilder::build(FilterConstants::Values::Jabbro::jabbroDataDictionary(),
                                    I18NKeys::FilterVC::Jabbro::moduleOrder, moduleFor);
}

}  // namespace searchkit
