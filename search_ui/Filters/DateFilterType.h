#pragma once

#include <string>

namespace searchkit {

// The date ranges a search can be narrowed to.
enum class DateFilterType {
  allDays,
  today,
  yesterDay,
  last7Days,
  thisMonth,
  thisYear,
  specificDate,
  customRange
};

// The range's localised name, the kit's own text where the string table has none.
std::string displayValue(DateFilterType type);

}  // namespace searchkit
