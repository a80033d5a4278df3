/*
 * Turns a service's entry of the option list into its filter modules. build walks the keys in
 * order and leaves the choice of module to the caller's moduleFor; the other functions are
 * stateless helpers for options, titles, request keys and ids.
 */
#include "search_ui/Filters/FilterModuleBuilder.h"

#include "search_client/Model/Search/Results/LedgrModuleType.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"
#include "search_ui/Utils/StringExtensions.h"

namespace searchkit {

FilterResultViewModel::Modules FilterModuleBuilder::build(const std::optional<Entry>& entry,
                                                          std::span<const std::string_view> moduleOrder,
                                                          const ModuleFor& moduleFor) {
  FilterResultViewModel::Modules modules;
  if (!entry) return modules;
  for (const auto key : moduleOrder) {
    // Keys without a module leave no gap: if the second of three keys gives none, the result has
    // two modules, so a module's index need not be its key's index.
    if (auto module = moduleFor(std::string(key), *entry)) modules.push_back(std::move(module));
  }
  return modules;
}

DropDownOptions FilterModuleBuilder::fixedOptions(const Entry& entry, const std::string& moduleKey) {
  DropDownOptions options;
  options.addFixed(FilterConstants::Values::loadPlistfile(entry, moduleKey, ""));
  return options;
}

std::shared_ptr<DropDownFilterModule> FilterModuleBuilder::fixedModule(const Entry& entry,
                                                                       const std::string& moduleKey,
                                                                       std::string title) {
  return fixedOptions(entry, moduleKey).makeModule(std::move(title), requestKey(moduleKey));
}

std::string FilterModuleBuilder::allPortals(const std::string& service, const std::string& fallback) {
  return MultiPortalUtil::getAllPortalHeaderNameFor(service).value_or(fallback);
}

std::string FilterModuleBuilder::accountingModuleValue(std::int64_t moduleId) {
  using searchclient::LedgrModuleType;
  // An id that is no known raw value comes back empty and is sent as the all module.
  return std::string(searchclient::getModuleServerValue(
      searchclient::ledgrModuleTypeFromRawValue(moduleId).value_or(LedgrModuleType::all)));
}

std::string FilterModuleBuilder::requestKey(const std::string& moduleKey) {
  return getLastSubString(moduleKey, "_");
}

std::optional<std::int64_t> FilterModuleBuilder::idOf(const std::string& value) {
  return KeloSearchKit::kuidNumber(value);
}

}  // namespace searchkit
