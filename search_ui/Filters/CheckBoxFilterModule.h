#pragma once

#include <string>

#include "search_ui/Filters/FilterModule.h"

namespace searchkit {

// An on/off option; a ticked box sends true under its key, an unticked one nothing.
class CheckBoxFilterModule : public FilterModule {
 public:
  // Unticked in all three layers.
  CheckBoxFilterModule(std::string name, std::string key)
      : filterName(std::move(name)), serverKey(std::move(key)) {}

  // The localised title.
  std::string filterName;
  std::string serverKey;
  bool defaultStatus = false;
  bool currentDefaultStatus = false;
  bool selectionStatus = false;
};

}  // namespace searchkit
