/*
 * Builds the documents service's two drop-downs, ownership and search-in, from the fixed options
 * of the data dictionary alone. The factory lambda passes each of the two keys to
 * FilterModuleBuilder::fixedModule with its title and answers null for others, and it keeps no
 * state between calls.
 */
#include "search_ui/Filters/ScriboFilterResultViewModal.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Constants/I18NKeys.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/Filters/FilterModuleBuilder.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"

namespace searchkit {

ScriboFilterResultViewModal::ScriboFilterResultViewModal()
    : FilterResultViewModel(createScriboFilterData(), FilterQuery{}) {
  isMultiPortalService = MultiPortalUtil::isMultiPortal(serviceName());
}

std::string ScriboFilterResultViewModal::serviceName() const {
  // The service is known as Documents here, although its dictionary, titles and option keys are
  // filed under Scribo; the two names are not interchangeable.
  return searchclient::KSClientServiceNameConstants::Documents;
}

FilterResultViewModel::Modules ScriboFilterResultViewModal::createScriboFilterData() {
  using Titles = I18NUtil::FilterVC::Scribo::Modules;
  const auto moduleFor = [](const std::string& key,
                            const FilterModuleBuilder::Entry& entry) -> std::shared_ptr<FilterModule> {
    if (key == "searchsdk_filter_scribo_ownerType")
      return FilterModuleBuilder::fixedModule(entry, key, Titles::ownertype());
    if (key == "searchsdk_filter_scribo_searchin")
      return FilterModuleBuilder::fixedModule(entry, key, Titles::searchin());
    // A new key in the module order needs its own branch above.
    return nullptr;
  };
  return FilterModuleBuilder::build(FilterConstants::Values::Scribo::scriboDataDictionary(),
                                    I18NKeys::FilterVC::Scribo::moduleOrder, moduleFor);
}

}  // namespace searchkit
