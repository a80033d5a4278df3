#pragma once

#include <string>

#include "search_ui/Filters/DateFilterType.h"
#include "search_ui/Filters/FilterModule.h"

namespace searchkit {

// A filter on the date of the results, chosen as one of the date ranges.
class DateDropDownFilterModule : public FilterModule {
 public:
  // The localised title of its section.
  std::string filterName;
  // The range being chosen on the filter screen.
  DateFilterType selection_DateType = DateFilterType::allDays;
};

}  // namespace searchkit
