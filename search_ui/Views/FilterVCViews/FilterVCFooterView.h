#pragma once

#include <memory>

#include "platform/ui/TableViewCell.h"
#include "search_ui/Filters/DateFilterType.h"
#include "search_ui/Views/FilterVCViews/DateRequiredType.h"
#include "search_ui/Views/KSLabel.h"

namespace searchkit {

class DateDropDownFilterModule;
class FilterViewController;

// The summary row under a collapsed date section holding picked days; its tap opens the date
// sheet on them.
class FilterVCFooterView : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "FilterVCFooterView";

  FilterVCFooterView();

  void awakeFromNib() override;

  std::shared_ptr<KSLargeSubtitleLabel> fromDate;
  std::shared_ptr<KSLargeSubtitleLabel> toDate;
  int section = 0;
  // Weak: the screen owns the table that owns this row.
  std::weak_ptr<FilterViewController> filterViewController;
  DateRequiredType dateType = DateRequiredType::SpecificDate;
  DateFilterType currentSelection = DateFilterType::allDays;

  const std::shared_ptr<DateDropDownFilterModule>& filterModule() const { return filterModule_; }
  void setFilterModule(std::shared_ptr<DateDropDownFilterModule> module);

  void showDatePickerView();

 private:
  std::shared_ptr<DateDropDownFilterModule> filterModule_;
};

}  // namespace searchkit
