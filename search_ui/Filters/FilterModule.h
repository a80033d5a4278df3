#pragma once

#include <map>
#include <string>

namespace searchkit {

// One filter of a service's filter screen. The modules' kinds and screens are still to come.
class FilterModule {
 public:
  virtual ~FilterModule() = default;
};

// A filter chosen from a list of named options.
class DropDownFilterModule : public FilterModule {
 public:
  std::string selectionValueName;
  std::string selectionValueKey;
  std::string defaultSelectionValueName;
  // Option name to the value the request carries.
  std::map<std::string, std::string> filterNameServerValuePairs;
};

// How the file-storage folder choices start again after a change of team.
enum class FilterResetMode { Default, CurrentDefaultSelection };

}  // namespace searchkit
