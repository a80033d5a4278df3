#include "search_ui/Filters/DateDropDownFilterModule.h"

namespace searchkit {

DateDropDownFilterModule::DateDropDownFilterModule(std::string filtername, std::string fromDatekey,
                                                   std::string toDateKey,
                                                   const DateFilterNameAndValueModule& defaultValueModule,
                                                   std::vector<std::string> filternames,
                                                   NamesToValues filterNameVsValues,
                                                   std::vector<DateFilterType> dateTypes)
    : filterName(std::move(filtername)),
      fromDateServerKey(std::move(fromDatekey)),
      toDateServerKey(std::move(toDateKey)),
      defaultSelection_DateType(defaultValueModule.dateType),
      defaultSelection_FromDateValueKey(defaultValueModule.fromDateValue),
      defaultSelection_ToDateValueKey(defaultValueModule.toDateValue),
      currentDefaultSelection_DateType(defaultValueModule.dateType),
      currentDefaultSelection_FromDateValueKey(defaultValueModule.fromDateValue),
      currentDefaultSelection_ToDateValueKey(defaultValueModule.toDateValue),
      selection_DateType(defaultValueModule.dateType),
      selection_FromDateValueKey(defaultValueModule.fromDateValue),
      selection_ToDateValueKey(defaultValueModule.toDateValue),
      dateTypes(std::move(dateTypes)),
      searchResults(filternames),
      filtersBackUp(std::move(filternames)),
      filterNameServerValuePairs(std::move(filterNameVsValues)) {}

std::shared_ptr<DateDropDownFilterModule> DateDropDownFilterModule::createDateFilter() {
  return std::make_shared<DateDropDownFilterModule>(
      "", "fromdate", "todate",
      DateFilterNameAndValueModule(DateFilterType::allDays, std::nullopt, std::nullopt),
      std::vector<std::string>{}, NamesToValues{},
      std::vector<DateFilterType>(allDateFilterTypes.begin(), allDateFilterTypes.end()));
}

}  // namespace searchkit
