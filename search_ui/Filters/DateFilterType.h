#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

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

// Every kind, in the order the date list offers them.
inline constexpr std::array<DateFilterType, 8> allDateFilterTypes = {
    DateFilterType::allDays,      DateFilterType::today,      DateFilterType::yesterDay,
    DateFilterType::last7Days,    DateFilterType::thisMonth,  DateFilterType::thisYear,
    DateFilterType::specificDate, DateFilterType::customRange};

// "All Days" (two words), "Today", "Yesterday", "Last7Days", "ThisMonth", "ThisYear",
// "SpecificDate", "CustomRange".
std::string_view rawValue(DateFilterType type);
// The kind whose raw value is exactly the text, case included; absent for any other text.
std::optional<DateFilterType> dateFilterTypeFromRawValue(std::string_view rawValue);

// The range's localised name, the kit's own text where the string table has none.
std::string displayValue(DateFilterType type);

}  // namespace searchkit
