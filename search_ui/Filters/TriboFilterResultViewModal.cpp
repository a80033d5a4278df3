/*
 * Builds the community service's filter modules: a drop-down of the stored portals, a fixed
 * search-in list and the shared date range. The factory lambda handed to
 * FilterModuleBuilder::build answers one option key per call with a module, or with null for an
 * unknown key. It captures nothing, so its branches do not depend on the order of the keys.
 */
#include "search_ui/Filters/TriboFilterResultViewModal.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Constants/I18NKeys.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/DataStore/TriboPortals.h"
#include "search_ui/Filters/DateDropDownFilterModule.h"
#include "search_ui/Filters/FilterModuleBuilder.h"
#include "search_ui/Filters/FilterVCHelper.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"

namespace searchkit {

TriboFilterResultViewModal::TriboFilterResultViewModal()
    : FilterResultViewModel(createTriboFilterData(), FilterQuery{}) {
  isMultiPortalService = MultiPortalUtil::isMultiPortal(serviceName());
}

std::string TriboFilterResultViewModal::serviceName() const {
  return searchclient::KSClientServiceNameConstants::Tribo;
}

FilterResultViewModel::Modules TriboFilterResultViewModal::createTriboFilterData() {
  using Titles = I18NUtil::FilterVC::Tribo::Modules;
  const auto moduleFor = [](const std::string& key,
                            const FilterModuleBuilder::Entry& entry) -> std::shared_ptr<FilterModule> {
    if (key == "searchsdk_filter_tribo_portal_triboId") {
      // Starts empty and stays so if the portals cannot be read; the module is still made.
      DropDownOptions options;
      if (const auto portals = FilterVCHelper::fetchTriboPortals()) {
        // The row for all portals, with the value "0", goes in ahead of the portals and needs at
        // least two of them. It takes the default label, where the wiki and mail services pass
        // their own.
        if (portals->size() >= 2)
          options.add(FilterModuleBuilder::allPortals(searchclient::KSClientServiceNameConstants::Tribo),
                      "0");
        options.addRows(*portals, &TriboPortals::portal_name, &TriboPortals::portal_id);
      }
      return options.makeModule(Titles::portals(), FilterModuleBuilder::requestKey(key));
    }
    if (key == "searchsdk_filter_tribo_searchin")
      return FilterModuleBuilder::fixedModule(entry, key, Titles::searchin());
    if (key == I18NKeys::SharedModules::date) return DateDropDownFilterModule::createDateFilter();
    return nullptr;
  };
  return FilterModuleBuilder::build(FilterConstants::Values::Tribo::triboDataDictionary(),
                                    I18NKeys::FilterVC::Tribo::moduleOrder, moduleFor);
}

}  // namespace searchkit
