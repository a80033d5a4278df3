/*
 * Gives each date range two texts, a fixed raw value and a localised name for display, and finds
 * the range again from the raw value. The localised name can vary with the language, so only the
 * raw value can be turned back into a range.
 */
#include "search_ui/Filters/DateFilterType.h"

#include "search_ui/Constants/I18NUtil.h"

namespace searchkit {

std::string_view rawValue(DateFilterType type) {
  // Without a default label, compilers that check enum switches can warn when a new kind has no
  // case. The return after the switch covers a value outside the enumerators.
  switch (type) {
    case DateFilterType::allDays:
      return "All Days";
    case DateFilterType::today:
      return "Today";
    case DateFilterType::yesterDay:
      return "Yesterday";
    case DateFilterType::last7Days:
      return "Last7Days";
    case DateFilterType::thisMonth:
      return "ThisMonth";
    case DateFilterType::thisYear:
      return "ThisYear";
    case DateFilterType::specificDate:
      return "SpecificDate";
    case DateFilterType::customRange:
      return "CustomRange";
  }
  return "All Days";
}

std::optional<DateFilterType> dateFilterTypeFromRawValue(std::string_view text) {
  // Compares against rawValue, so the spellings live in one place: "Last7Days" is found,
  // "last7days" and "AllDays" are not. A kind missing from allDateFilterTypes would not be found
  // at all.
  for (const auto type : allDateFilterTypes) {
    if (rawValue(type) == text) return type;
  }
  return std::nullopt;
}

std::string displayValue(DateFilterType type) {
  using Date = I18NUtil::FilterVC::Date;
  switch (type) {
    case DateFilterType::allDays:
      return Date::alldays();
    case DateFilterType::today:
      return Date::today();
    case DateFilterType::yesterDay:
      return Date::yesterday();
    case DateFilterType::last7Days:
      return Date::last7days();
    case DateFilterType::thisMonth:
      return Date::thisMonth();
    case DateFilterType::thisYear:
      return Date::thisYear();
    case DateFilterType::specificDate:
      return Date::specificDate();
    case DateFilterType::customRange:
      return Date::customRange();
  }
  // Falls back to the same range as rawValue does.
  return Date::alldays();
}

}  // namespace searchkit
