#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/NotificationToken.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/SegmentedControl.h"
#include "search_ui/Views/FilterVCViews/DateRequiredType.h"
#include "search_ui/Views/NibView.h"

namespace searchkit {

class DateDropDownFilterModule;

// The sheet in which the days of a date filter are picked: one day, or a from-day and a to-day
// on two tabs. Done or Cancel writes the days into the module as "d-M-yyyy" texts, has the filter
// screen redraw and takes the sheet and the touch blocker under it away. Dates are milliseconds
// since 1970. Main queue.
class DatePickerView : public NibView {
 public:
  static constexpr const char* kNibName = "DatePickerView";
  static constexpr int kTag = 1111;
  // The clear view the filter screen lays under the sheet to keep touches from the screens beneath.
  static constexpr int kTouchBlockerTag = 1212;
  // The names of the sheet and of the blocker, by which a look over the screen knows they cover
  // the filters and the search screen on purpose.
  static constexpr const char* kIdentifier = "datePickerSheet";
  static constexpr const char* kTouchBlockerIdentifier = "datePickerBlocker";

  // The sheet set up with the opening days, the tab and the mode.
  static std::shared_ptr<DatePickerView> make(platform::ui::Rect frame,
                                              std::shared_ptr<DateDropDownFilterModule> filtermodule,
                                              std::int64_t fromdate, std::int64_t todate,
                                              int fromToselectedIndex, DateRequiredType datePickertype);
  explicit DatePickerView(platform::ui::Rect frame);
  ~DatePickerView() override;
  static void registerNib();

  std::shared_ptr<platform::ui::View> separatorLine1;
  std::shared_ptr<platform::ui::View> separatorLine2;
  std::shared_ptr<platform::ui::View> HeaderView;
  std::shared_ptr<platform::ui::Button> doneButton;
  std::shared_ptr<platform::ui::Button> cancelButton;
  std::shared_ptr<platform::ui::DatePicker> datePicker;
  std::shared_ptr<platform::ui::SegmentedControl> fromAndToDateControll;

  std::shared_ptr<DateDropDownFilterModule> filterModule;
  DateRequiredType datePickerType = DateRequiredType::SpecificDate;

  // The committed days: the opening ones, or the last confirmed with Done.
  std::int64_t fromDate() const { return fromDate_; }
  void setFromDate(std::int64_t date);
  std::int64_t toDate() const { return toDate_; }
  void setToDate(std::int64_t date);
  // The days while the wheel turns; each shows in its segment's title.
  std::int64_t tempFromDate() const { return tempFromDate_; }
  void setTempFromDate(std::int64_t date);
  std::int64_t tempToDate() const { return tempToDate_; }
  void setTempToDate(std::int64_t date);

  // Any turn of the device acts as Cancel.
  void orientationChanged();
  void makeRoundedCorner();
  void setup(std::int64_t fromdate, std::int64_t todate, int fromtoSelectedIndex,
             std::shared_ptr<DateDropDownFilterModule> filtermodule, DateRequiredType datePickertype);
  void didCancelTapped();
  void didOkButtonTapped();
  void fromAndToSelectionChanged();
  void didDateChangedInDatePicker();

  void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override;

 private:
  // The picker on the from-day, latest `latest`, or on the to-day between the from-day and today.
  void showFromTab(std::int64_t latest);
  void showToTab();
  void close(const std::string& fromText, const std::string& toText);

  std::int64_t fromDate_;
  std::int64_t toDate_;
  std::int64_t tempFromDate_;
  std::int64_t tempToDate_;
  platform::NotificationToken orientationObservation_;
};

}  // namespace searchkit
