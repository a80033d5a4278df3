#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "search_ui/Constants/FilterConstants.h"
#include "search_ui/Filters/DropDownOptions.h"
#include "search_ui/Filters/FilterResultViewModel.h"

namespace searchkit {

// The build every service's filter state shares: walk the service's module order over its entry
// of the option list, one module per key the service knows.
class FilterModuleBuilder {
 public:
  using Entry = FilterConstants::ServiceDictionary;
  // The module of one key, or none for a key the service builds nothing for.
  using ModuleFor =
      std::function<std::shared_ptr<FilterModule>(const std::string& moduleKey, const Entry& entry)>;

  FilterModuleBuilder() = delete;

  // No modules without the service's entry or with an empty order.
  static FilterResultViewModel::Modules build(const std::optional<Entry>& entry,
                                              std::span<const std::string_view> moduleOrder,
                                              const ModuleFor& moduleFor);
  // The key's fixed options, for stored rows to follow.
  static DropDownOptions fixedOptions(const Entry& entry, const std::string& moduleKey);
  // A drop-down of the key's fixed options alone, sent under the key's request key.
  static std::shared_ptr<DropDownFilterModule> fixedModule(const Entry& entry, const std::string& moduleKey,
                                                           std::string title);
  // The name of the all-portals option of the service's portal list; `fallback` when it has none.
  static std::string allPortals(const std::string& service, const std::string& fallback = "");
  // An accounting organisation's module as the request sends it: its server name, "all" for an id
  // outside the known modules.
  static std::string accountingModuleValue(std::int64_t moduleId);
  // The text after the last "_" of the module key.
  static std::string requestKey(const std::string& moduleKey);
  // An option value as a decimal 64-bit id.
  static std::optional<std::int64_t> idOf(const std::string& value);
};

}  // namespace searchkit
