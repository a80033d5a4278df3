#pragma once

#include <map>
#include <string>
#include <vector>

#include "search_ui/Filters/FilterModule.h"
#include "search_ui/Filters/FilterNameAndValueModule.h"

namespace searchkit {

// A choice of exactly one option from a list of named options.
class DropDownFilterModule : public FilterModule {
 public:
  // Option display name to the value the request sends. Keyed by name: two options of one name
  // share the entry, the later value winning, while both names stay listed. Ordered by name, so
  // that walking it is the same on every run.
  using NamesToValues = std::map<std::string, std::string>;

  DropDownFilterModule() = default;
  // All three layers start at the default, which need not be one of the options.
  DropDownFilterModule(std::string filtername, std::string key,
                       const FilterNameAndValueModule& defaultValueModule,
                       std::vector<std::string> filternames, NamesToValues filterNameVsValues);

  // The localised title of its section.
  std::string filterName;
  // The request key the chosen value is sent under.
  std::string serverKey;
  std::string defaultSelectionValueName;
  std::string defaultSelectionValueKey;
  std::string currentDefaultSelectionValueName;
  std::string currentDefaultSelectionValuekey;
  std::string selectionValueName;
  std::string selectionValueKey;
  // Whether the option list is open on the filter screen.
  bool isExpanded = false;
  // The option names listed now; the option search narrows it.
  std::vector<std::string> searchResults;
  // Every option name, in the order shown.
  std::vector<std::string> filtersBackUp;
  NamesToValues filterNameServerValuePairs;
};

}  // namespace searchkit
