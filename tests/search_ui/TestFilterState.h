#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "search_ui/Filters/CheckBoxFilterModule.h"
#include "search_ui/Filters/DateDropDownFilterModule.h"
#include "search_ui/Filters/DropDownFilterModule.h"
#include "search_ui/Filters/FilterResultViewModel.h"

namespace searchkittest {

// A service's filter state holding exactly the modules a test gives it.
class TestFilterState final : public searchkit::FilterResultViewModel {
 public:
  TestFilterState(std::string service, Modules modules)
      : FilterResultViewModel(std::move(modules), std::nullopt), service_(std::move(service)) {}
  std::string serviceName() const override { return service_; }

 private:
  std::string service_;
};

// A drop-down whose options are (name, value) pairs in order, the first one chosen in all layers.
inline std::shared_ptr<searchkit::DropDownFilterModule> dropDown(
    const std::string& title, const std::string& key,
    const std::vector<std::pair<std::string, std::string>>& options) {
  std::vector<std::string> names;
  searchkit::DropDownFilterModule::NamesToValues values;
  for (const auto& [name, value] : options) {
    names.push_back(name);
    values[name] = value;
  }
  const auto first = options.empty() ? std::pair<std::string, std::string>{} : options.front();
  return std::make_shared<searchkit::DropDownFilterModule>(
      title, key, searchkit::FilterNameAndValueModule(first.first, first.second), names, values);
}

// The date module as every service has it, on all days.
inline std::shared_ptr<searchkit::DateDropDownFilterModule> dateModule(const std::string& title = "Date") {
  using searchkit::DateFilterType;
  return std::make_shared<searchkit::DateDropDownFilterModule>(
      title, "fromdate", "todate",
      searchkit::DateFilterNameAndValueModule(DateFilterType::allDays, std::nullopt, std::nullopt),
      std::vector<std::string>{}, searchkit::DateDropDownFilterModule::NamesToValues{},
      std::vector<DateFilterType>{DateFilterType::allDays, DateFilterType::today, DateFilterType::yesterDay,
                                  DateFilterType::last7Days, DateFilterType::thisMonth,
                                  DateFilterType::thisYear, DateFilterType::specificDate,
                                  DateFilterType::customRange});
}

}  // namespace searchkittest
