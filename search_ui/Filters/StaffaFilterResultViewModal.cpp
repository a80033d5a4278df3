/*
 * Builds the people service's single filter module, a drop-down of departments that follow the
 * fixed options of the data dictionary. The factory lambda handed to FilterModuleBuilder::build
 * recognises one option key and fetches the departments when asked for it.
 */
#include "search_ui/Filters/StaffaFilterResultViewModal.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Constants/I18NKeys.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/DataStore/StaffaDepartments.h"
#include "search_ui/Filters/FilterModuleBuilder.h"
#include "search_ui/Filters/FilterVCHelper.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"

namespace searchkit {

StaffaFilterResultViewModal::StaffaFilterResultViewModal()
    : FilterResultViewModel(createStaffaFilterData(), FilterQuery{}) {
  isMultiPortalService = MultiPortalUtil::isMultiPortal(serviceName());
}

std::string StaffaFilterResultViewModal::serviceName() const {
  return searchclient::KSClientServiceNameConstants::Staffa;
}

FilterResultViewModel::Modules StaffaFilterResultViewModal::createStaffaFilterData() {
  const auto moduleFor = [](const std::string& key,
                            const FilterModuleBuilder::Entry& entry) -> std::shared_ptr<FilterModule> {
    // Any other key in the module order gets null instead of a module.
    if (key != "searchsdk_filter_staffa_deptName") return nullptr;
    auto options = FilterModuleBuilder::fixedOptions(entry, key);
    // Unreadable departments leave the fixed options as the whole list.
    if (const auto departments = FilterVCHelper::fetchStaffaDepartments()) {
      // A department is sent by its name.
      options.addRows(*departments, &StaffaDepartments::department_name, &StaffaDepartments::department_name);
    }
    // As the name serves as both label and value, two departments of the same name send the same
    // value.
    return options.makeModule(I18NUtil::FilterVC::Staffa::Modules::departments(),
                              FilterModuleBuilder::requestKey(key));
  };
  return FilterModuleBuilder::build(FilterConstants::Values::Staffa::StaffaDataDictionary(),
                                    I18NKeys::FilterVC::Staffa::moduleOrder, moduleFor);
}

}  // namespace searchkit
