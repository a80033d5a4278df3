/*
 * Sets up the date filter that the services share. The factory reads the date options, pairs them
 * with a default of all days and passes both to the constructor, which copies that default into
 * three layers: the default, the current default and the selection. The kinds on offer come from
 * the fixed array of date types, independently of the option names.
 */
#include "search_ui/Filters/DateDropDownFilterModule.h"

#include "search_ui/Constants/FilterConstants.h"
#include "search_ui/Constants/I18NKeys.h"
#include "search_ui/Constants/I18NUtil.h"

namespace searchkit {

// The default is taken by reference and copied, since each of its parts is needed three times. The
// option names are copied into searchResults and only then moved into filtersBackUp. Members are
// initialised in the order the class declares them, not the order written here, so searchResults
// must stay declared before filtersBackUp or it would copy a vector already moved from.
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
  using Keys = FilterConstants::Keys::DateFilterKeys;
  // Every service's date options are the mail service's; without them there are none.
  const auto& mail = FilterConstants::Values::Quillo::quilloDataDictionary();
  // With no mail entry the names and their values are both empty, but the module is still created
  // and still carries all eight kinds.
  auto options =
      mail ? FilterConstants::Values::loadPlistfile(*mail, std::string(I18NKeys::SharedModules::date), "")
           : FilterConstants::OptionList{};
  // All days has no bounds, so the from and to dates start absent in all three layers.
  return std::make_shared<DateDropDownFilterModule>(
      I18NUtil::FilterVC::Date::dateModuleName(), Keys::FROM_DATE, Keys::TO_DATE,
      DateFilterNameAndValueModule(DateFilterType::allDays, std::nullopt, std::nullopt),
      std::move(options.names), std::move(options.namesToValues),
      std::vector<DateFilterType>(allDateFilterTypes.begin(), allDateFilterTypes.end()));
}

}  // namespace searchkit
