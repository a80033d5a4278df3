/*
 * Sums up the picked day or days of a date filter in one row and reopens the date sheet from it.
 * setFilterModule copies the module's date type and derives the texts and the sheet's mode from
 * it; showDatePickerView later passes on those stored values. A change inside the module therefore
 * reaches the row only when setFilterModule runs again.
 */
#include "search_ui/Views/FilterVCViews/FilterVCFooterView.h"

#include "platform/ui/TapGestureRecognizer.h"
#include "search_ui/Filters/DateDropDownFilterModule.h"
#include "search_ui/Filters/FilterViewController.h"
#include "search_ui/ThemeService.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

}  // namespace

FilterVCFooterView::FilterVCFooterView()
    : TableViewCell(ui::TableViewCellStyle::standard, kReuseIdentifier),
      fromDate(std::make_shared<KSLargeSubtitleLabel>(ui::Rect(16, 8, 130, 24))),
      toDate(std::make_shared<KSLargeSubtitleLabel>(ui::Rect(154, 8, 130, 24))) {
  setFrame({0, 0, 300, 40});
  contentView()->addSubview(fromDate);
  contentView()->addSubview(toDate);
}

void FilterVCFooterView::awakeFromNib() {
  TableViewCell::awakeFromNib();
  contentView()->setBackgroundColor(ThemeService::sharedInstance().theme()->viewBackGroundColor());
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  tap->addTarget(sharedAs<FilterVCFooterView>(), &FilterVCFooterView::showDatePickerView);
  addGestureRecognizer(tap);
}

void FilterVCFooterView::setFilterModule(std::shared_ptr<DateDropDownFilterModule> module) {
  filterModule_ = std::move(module);
  if (!filterModule_) return;
  currentSelection = filterModule_->selection_DateType;
  // Only customRange has two days. With a from-day "1 May" and no to-day the labels read "From :1
  // May" and "To :".
  if (currentSelection == DateFilterType::customRange) {
    fromDate->setText("From :" + filterModule_->selection_FromDateValueKey.value_or(""));
    toDate->setText("To :" + filterModule_->selection_ToDateValueKey.value_or(""));
    dateType = DateRequiredType::CustomRange;
  } else {
    // For a single day the left label serves as a caption, and the right one shows the from-day,
    // where the module keeps that day.
    fromDate->setText("Selected Date");
    toDate->setText(filterModule_->selection_FromDateValueKey.value_or(""));
    dateType = DateRequiredType::SpecificDate;
  }
}

void FilterVCFooterView::showDatePickerView() {
  const auto screen = filterViewController.lock();
  if (!screen || !filterModule_) return;
  screen->showDatePicker(dateType, filterModule_, currentSelection, currentSelection);
}

}  // namespace searchkit
