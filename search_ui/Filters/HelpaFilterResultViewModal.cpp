/*
 * Builds the help desk's filter modules: a portal list, then the departments and modules of one
 * portal. The builder calls back once per module key, and the callbacks share a portal id that the
 * portal step sets and the two later steps read. The portal key must therefore come first in the
 * module order. The constructor passes the result to the base class with an empty query.
 */
#include "search_ui/Filters/HelpaFilterResultViewModal.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Constants/I18NKeys.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/DataStore/HelpaDepartments.h"
#include "search_ui/DataStore/HelpaModules.h"
#include "search_ui/DataStore/HelpaPortals.h"
#include "search_ui/Filters/FilterModuleBuilder.h"
#include "search_ui/Filters/FilterVCHelper.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"

namespace searchkit {

HelpaFilterResultViewModal::HelpaFilterResultViewModal()
    : FilterResultViewModel(createHelpaFilterData(), FilterQuery{}) {
  isMultiPortalService = MultiPortalUtil::isMultiPortal(serviceName());
}

std::string HelpaFilterResultViewModal::serviceName() const {
  return searchclient::KSClientServiceNameConstants::Helpa;
}

FilterResultViewModel::Modules HelpaFilterResultViewModal::createHelpaFilterData() {
  using Titles = I18NUtil::FilterVC::Helpa::Modules;
  // Without a portal list (unread, or before the portal module) nothing is listed for portal -1.
  std::int64_t chosenPortal = -1;
  // Captured by reference, so the id found in the portal call is still there in the later calls.
  const auto moduleFor = [&chosenPortal](
                             const std::string& key,
                             const FilterModuleBuilder::Entry& entry) -> std::shared_ptr<FilterModule> {
    if (key == "searchsdk_filter_helpa_portalId") {
      DropDownOptions options;
      if (const auto portals = FilterVCHelper::fetchHelpaPortals()) {
        // The all-portals entry, with value 0, is added ahead of the rows only when there is a
        // choice: one portal is listed alone, two give three options.
        if (portals->size() >= 2) {
          options.add(FilterModuleBuilder::allPortals(searchclient::KSClientServiceNameConstants::Helpa),
                      "0");
        }
        options.addRows(*portals, &HelpaPortals::portal_name, &HelpaPortals::portal_id);
        // Taken after the rows are added, as the default depends on the options; a default that is
        // no number gives -1.
        chosenPortal = FilterModuleBuilder::idOf(options.defaultValue()).value_or(-1);
        // A flagged portal gives its departments and modules even under the all-portals default.
        for (const auto& portal : *portals) {
          // With several flagged portals the last one wins. For portals 7 and 9 with 9 flagged,
          // the dependents are those of 9.
          if (portal->is_default()) chosenPortal = portal->portal_id();
        }
      }
      return options.makeModule(Titles::portals(), FilterModuleBuilder::requestKey(key));
    }
    if (key == "searchsdk_filter_helpa_deptId") {
      auto options = FilterModuleBuilder::fixedOptions(entry, key);
      // When nothing can be fetched for the portal, the list keeps its fixed options; the modules
      // below follow the same rule.
      if (const auto departments = FilterVCHelper::fetchHelpaDepartmentsForPortal(chosenPortal)) {
        options.addRows(*departments, &HelpaDepartments::dept_name, &HelpaDepartments::dept_id);
      }
      return options.makeModule(Titles::department(), FilterModuleBuilder::requestKey(key));
    }
    if (key == "searchsdk_filter_helpa_moduleId") {
      auto options = FilterModuleBuilder::fixedOptions(entry, key);
      if (const auto modules = FilterVCHelper::fetchHelpaModulesForPortal(chosenPortal)) {
        options.addRows(*modules, &HelpaModules::module_name, &HelpaModules::module_id);
      }
      return options.makeModule(Titles::modules(), FilterModuleBuilder::requestKey(key));
    }
    return nullptr;
  };
  return FilterModuleBuilder::build(FilterConstants::Values::Helpa::HelpaDataDictionary(),
                                    I18NKeys::FilterVC::Helpa::moduleOrder, moduleFor);
}

}  // namespace searchkit
