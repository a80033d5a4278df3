#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "search_ui/Filters/DateFilterNameAndValueModule.h"
#include "search_ui/Filters/DateFilterType.h"
#include "search_ui/Filters/DropDownFilterModule.h"
#include "search_ui/Filters/FilterModule.h"

namespace searchkit {

// A filter on the date of the results, chosen as one of the date ranges, with "d-M-yyyy" from and
// to dates for the kinds that have them.
class DateDropDownFilterModule : public FilterModule {
 public:
  using NamesToValues = DropDownFilterModule::NamesToValues;

  DateDropDownFilterModule() = default;
  // All three layers start at the default.
  DateDropDownFilterModule(std::string filtername, std::string fromDatekey, std::string toDateKey,
                           const DateFilterNameAndValueModule& defaultValueModule,
                           std::vector<std::string> filternames, NamesToValues filterNameVsValues,
                           std::vector<DateFilterType> dateTypes);

  // The date module of every service: all days by default, the eight kinds, "fromdate" and
  // "todate", its options from the mail service's entry of the option list whatever the service.
  static std::shared_ptr<DateDropDownFilterModule> createDateFilter();

  // The localised title of its section.
  std::string filterName;
  std::string fromDateServerKey;
  std::string toDateServerKey;
  DateFilterType defaultSelection_DateType = DateFilterType::allDays;
  std::optional<std::string> defaultSelection_FromDateValueKey;
  std::optional<std::string> defaultSelection_ToDateValueKey;
  DateFilterType currentDefaultSelection_DateType = DateFilterType::allDays;
  std::optional<std::string> currentDefaultSelection_FromDateValueKey;
  std::optional<std::string> currentDefaultSelection_ToDateValueKey;
  // The range being chosen on the filter screen.
  DateFilterType selection_DateType = DateFilterType::allDays;
  std::optional<std::string> selection_FromDateValueKey;
  std::optional<std::string> selection_ToDateValueKey;
  // The kinds offered, in the order shown.
  std::vector<DateFilterType> dateTypes;
  bool isExpanded = false;
  std::vector<std::string> searchResults;
  std::vector<std::string> filtersBackUp;
  // Option display name to its option-list value.
  NamesToValues filterNameServerValuePairs;
};

}  // namespace searchkit
