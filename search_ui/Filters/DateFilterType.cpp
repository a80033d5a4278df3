#include "search_ui/Filters/DateFilterType.h"

#include "search_ui/Constants/I18NUtil.h"

namespace searchkit {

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
  return Date::alldays();
}

}  // namespace searchkit
