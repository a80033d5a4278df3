/*
 * Builds the wiki service's two filter modules, a drop-down of the user's wikis and the shared
 * date range. The factory lambda gets one option key at a time and answers with a module or null,
 * while the dictionary and the module order passed to FilterModuleBuilder::build come from
 * constants. The branches share no state, so neither depends on the other having run first.
 */
#include "search_ui/Filters/LorraFilterResultViewModal.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Constants/I18NKeys.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/DataStore/UserLorras.h"
#include "search_ui/Filters/DateDropDownFilterModule.h"
#include "search_ui/Filters/FilterModuleBuilder.h"
#include "search_ui/Filters/FilterVCHelper.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"

namespace searchkit {

LorraFilterResultViewModal::LorraFilterResultViewModal()
    : FilterResultViewModel(createLorraFilterData(), FilterQuery{}) {
  isMultiPortalService = MultiPortalUtil::isMultiPortal(serviceName());
}

std::string LorraFilterResultViewModal::serviceName() const {
  return searchclient::KSClientServiceNameConstants::Lorra;
}

FilterResultViewModel::Modules LorraFilterResultViewModal::createLorraFilterData() {
  const auto moduleFor = [](const std::string& key,
                            const FilterModuleBuilder::Entry& /*entry*/) -> std::shared_ptr<FilterModule> {
    if (key == "searchsdk_filter_lorra_lorraId") {
      // The user's own wikis, then the subscribed ones; a list that cannot be read adds none.
      std::vector<std::shared_ptr<UserLorras>> wikis;
      // Both types are gathered before any option is added, because the "All Wikis" row depends on
      // their combined number.
      for (const std::int64_t type : {0, 1}) {
        if (const auto part = FilterVCHelper::fetchLorraPortals(type))
          wikis.insert(wikis.end(), part->begin(), part->end());
      }
      DropDownOptions options;
      // One own wiki and one subscribed wiki make 2 and get the row; a single wiki of either type
      // does not.
      if (wikis.size() >= 2) {
        options.add(
            FilterModuleBuilder::allPortals(searchclient::KSClientServiceNameConstants::Lorra, "All Wikis"),
            "0");
      }
      options.addRows(wikis, &UserLorras::lorra_name, &UserLorras::lorra_id);
      // The request key is derived from the option key, so renaming the option key would change
      // what is sent.
      return options.makeModule(I18NUtil::FilterVC::Lorra::Modules::portals(),
                                FilterModuleBuilder::requestKey(key));
    }
    if (key == I18NKeys::SharedModules::date) return DateDropDownFilterModule::createDateFilter();
    return nullptr;
  };
  return FilterModuleBuilder::build(FilterConstants::Values::Lorra::LorraDataDictionary(),
                                    I18NKeys::FilterVC::Lorra::moduleOrder, moduleFor);
}

}  // namespace searchkit
