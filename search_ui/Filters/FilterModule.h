#pragma once

#include <map>
#include <string>
#include <vector>

namespace searchkit {

// One filter of a service's filter screen. The modules' kinds and screens are still to come.
class FilterModule {
 public:
  virtual ~FilterModule() = default;
};

// A filter chosen from a list of named options.
class DropDownFilterModule : public FilterModule {
 public:
  // The localised title of its section.
  std::string filterName;
  std::string selectionValueName;
  std::string selectionValueKey;
  std::string defaultSelectionValueName;
  // Option name to the value the request carries.
  std::map<std::string, std::string> filterNameServerValuePairs;
  // Every option name, in the order shown.
  std::vector<std::string> filtersBackUp;
};

// How the file-storage folder choices start again after a change of team.
enum class FilterResetMode { Default, CurrentDefaultSelection };

}  // namespace searchkit
