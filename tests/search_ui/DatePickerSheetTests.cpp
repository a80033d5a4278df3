/*
 * Drives the date sheet of the filter screen much as a user would: opens it from the filter table,
 * turns the date picker, switches between the from and to tabs, and closes it. The sheet takes its
 * starting days from one date module and writes the chosen days back to it, so the tests compare
 * that module's text keys before and after. The clock is set before the screen opens, because the
 * present day is both the default day and the upper limit of a range. Opening or closing the sheet
 * is followed by drainMain before the outcome is looked up.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/TableView.h"
#include "search_ui/Utils/DateUtils.h"
#include "search_ui/Views/FilterVCViews/DatePickerView.h"
#include "search_ui/Views/FilterVCViews/FilterVCFooterView.h"
#include "tests/search_ui/FilterScreenFixture.h"
#include "tests/support/ShownView.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::DateFilterType;
using searchkit::DatePickerView;

// Noon in Berlin.
constexpr std::int64_t kMarch10 = 1'583'838'000'000;
// Berlin is one hour ahead of UTC on all these days, since summer time begins there on 29 March
// 2020. Noon is therefore 11:00 UTC, and 1 March starts at 23:00 UTC on 29 February.
constexpr std::int64_t kMarch20 = 1'584'702'000'000;
// Mornings in Berlin, and the starts of two days.
constexpr std::int64_t kMarch5Morning = 1'583'395'200'000;
constexpr std::int64_t kMarch16Morning = 1'584'345'600'000;
constexpr std::int64_t kFebruary28Morning = 1'582'876'800'000;
constexpr std::int64_t kMarch25Morning = 1'585'123'200'000;
constexpr std::int64_t kMarch1Start = 1'583'017'200'000;
constexpr std::int64_t kMarch15Start = 1'584'226'800'000;

class DatePickerSheetTest : public FilterScreenFixture {
 protected:
  // The phone is pinned to Berlin because the constants above are instants of Berlin days. The
  // module handed to install is also kept in `date`, which lets a test read what the sheet stored.
  DatePickerSheetTest() {
    pinBerlinPhone(kWidth, kHeight);
    date = dateModule();
    install("quillos", {date});
  }

  void setNow(std::int64_t milliseconds) {
    platform::Clock::setCurrent(std::make_shared<platform::ManualClock>(milliseconds));
  }
  // Null when no view has the tag or the tagged view is of another type; the tests take null to
  // mean that the sheet is closed.
  std::shared_ptr<DatePickerView> sheet() const {
    return std::dynamic_pointer_cast<DatePickerView>(navigation->view()->viewWithTag(DatePickerView::kTag));
  }
  bool blocked() const {
    return navigation->view()->viewWithTag(DatePickerView::kTouchBlockerTag) != nullptr;
  }
  // The stored custom range 1-3-2020 to 15-3-2020, its sheet opened from the summary row.
  std::shared_ptr<DatePickerView> openStoredRange() {
    // The selection is written before the chip is tapped, so the screen and then the sheet open on
    // these days. Calling this again restores the same range, whatever an earlier round left.
    date->selection_DateType = DateFilterType::customRange;
    date->selection_FromDateValueKey = "1-3-2020";
    date->selection_ToDateValueKey = "15-3-2020";
    screen = tapChip();
    // The controller's table pointer is weak; `screen` is a member so that the controller outlives
    // this helper.
    const auto table = screen->tableView.lock();
    table->reloadData();
    const auto row = std::dynamic_pointer_cast<searchkit::FilterVCFooterView>(table->cellForRow({0, 0}));
    row->showDatePickerView();
    drainMain();
    return sheet();
  }
  // Needs an open sheet, since the result of sheet() is used without a check. Segment 0 is the
  // from-day and segment 1 the to-day.
  std::string title(int segment) const { return sheet()->fromAndToDateControll->titleForSegment(segment); }

  std::shared_ptr<searchkit::DateDropDownFilterModule> date;
  std::shared_ptr<searchkit::FilterViewController> screen;
};

TEST_F(DatePickerSheetTest, ASpecificDateLocksTheTabsAndStoresOneDayTwice) {
  setNow(kMarch10);
  screen = tapChip();
  ASSERT_TRUE(screen);
  tapHeader(0);
  const auto table = screen->tableView.lock();
  ASSERT_TRUE(table->tapRow({0, 6}));
  drainMain();
  ASSERT_TRUE(sheet());
  EXPECT_TRUE(blocked());
  // The sheet sits at the bottom edge: its top plus its height gives kHeight, and it leaves 2
  // points free on either side.
  EXPECT_EQ(sheet()->frame(), (ui::Rect(2, kHeight - (kHeight / 2 - 50), kWidth - 4, kHeight / 2 - 50)));
  EXPECT_EQ(date->selection_DateType, DateFilterType::specificDate);
  EXPECT_EQ(date->selection_FromDateValueKey, "10-3-2020") << "written back on opening";

  // With a specific date the to tab refuses the tap, and one turn of the picker changes both
  // titles.
  EXPECT_FALSE(sheet()->fromAndToDateControll->tapSegment(1));
  EXPECT_TRUE(sheet()->datePicker->turnTo(kMarch5Morning));
  EXPECT_EQ(title(0), "From : Mar-05-2020");
  EXPECT_EQ(title(1), "To : Mar-05-2020");
  ASSERT_TRUE(testsupport::tapByName(*sheet()->doneButton).succeeded());
  drainMain();
  // The stored text has no leading zeros, unlike the title: Mar-05-2020 is kept as 5-3-2020.
  EXPECT_EQ(date->selection_FromDateValueKey, "5-3-2020");
  EXPECT_EQ(date->selection_ToDateValueKey, "5-3-2020");
  EXPECT_EQ(date->fromDateServerKey, "fromdate");
  EXPECT_FALSE(sheet());
  EXPECT_FALSE(blocked());
  const auto row = std::dynamic_pointer_cast<searchkit::FilterVCFooterView>(table->cellForRow({0, 0}));
  ASSERT_TRUE(row) << "the table was reloaded";
  EXPECT_EQ(row->toDate->text(), "5-3-2020");
  EXPECT_TRUE(screen->view()->isUserInteractionEnabled());
}

TEST_F(DatePickerSheetTest, StoredDaysAreGregorianWhateverTheDevicesCalendar) {
  // The Buddhist year is the Gregorian year plus 543, so 2020 is shown as 2563. Done must still
  // store 2020, or the saved filter would move by centuries.
  platform::Locale::setCurrentIdentifier("th_TH@calendar=buddhist");
  searchkit::DateUtils::resetCachedFormatters();
  setNow(kMarch10);
  date->selection_DateType = DateFilterType::specificDate;
  date->selection_FromDateValueKey = "5-3-2020";
  date->selection_ToDateValueKey = "5-3-2020";
  screen = tapChip();
  screen->showDatePicker(searchkit::DateRequiredType::SpecificDate, date, DateFilterType::specificDate,
                         DateFilterType::specificDate);
  drainMain();
  ASSERT_TRUE(sheet());
  EXPECT_NE(title(0).find("2563"), std::string::npos) << "shown in the user's calendar: " << title(0);
  ASSERT_TRUE(testsupport::tapByName(*sheet()->doneButton).succeeded());
  drainMain();
  EXPECT_EQ(date->selection_FromDateValueKey, "5-3-2020");
  EXPECT_EQ(date->selection_ToDateValueKey, "5-3-2020");
}

TEST_F(DatePickerSheetTest, EachTabOfACustomRangeKeepsTheRangeInOrderAndInThePast) {
  setNow(kMarch20);
  ASSERT_TRUE(openStoredRange());
  const auto picker = sheet()->datePicker;
  EXPECT_EQ(picker->date(), kMarch1Start);
  EXPECT_EQ(title(0), "From : Mar-01-2020");
  EXPECT_EQ(title(1), "To : Mar-15-2020");
  // The from tab is limited by the stored to-day, so turning to 16 March lands on the start of 15
  // March. From-day and to-day are now both the 15th, which is why the second tab opens there and
  // refuses 28 February.
  picker->turnTo(kMarch16Morning);
  EXPECT_EQ(picker->date(), kMarch15Start) << "the from-day cannot pass the to-day";
  ASSERT_TRUE(sheet()->fromAndToDateControll->tapSegment(1));
  EXPECT_EQ(picker->date(), kMarch15Start);
  picker->turnTo(kFebruary28Morning);
  EXPECT_EQ(title(1), "To : Mar-15-2020") << "the to-day cannot come before the from-day";
  picker->turnTo(kMarch25Morning);
  // The upper limit of the to tab is the present instant, not a start of day: 25 March is pulled
  // back to noon on the 20th.
  EXPECT_EQ(picker->date(), kMarch20);
  EXPECT_EQ(title(1), "To : Mar-20-2020");
  ASSERT_TRUE(testsupport::tapByName(*sheet()->doneButton).succeeded());
  drainMain();
  EXPECT_EQ(date->selection_FromDateValueKey, "15-3-2020");
  EXPECT_EQ(date->selection_ToDateValueKey, "20-3-2020");
}

TEST_F(DatePickerSheetTest, CancelAndATurnOfTheDeviceKeepTheOpeningDays) {
  setNow(kMarch20);
  const struct {
    const char* how;
    void (*close)(DatePickerView&);
  } cases[] = {
      {"cancel",
       [](DatePickerView& sheet) { EXPECT_TRUE(testsupport::tapByName(*sheet.cancelButton).succeeded()); }},
      {"turn",
       [](DatePickerView&) {
         platform::NotificationCenter::defaultCenter().post(
             ui::Application::kDeviceOrientationDidChangeNotification);
       }},
  };
  // Each round turns the picker to 5 March first, so keeping 1-3-2020 shows that the turn was
  // dropped and not merely that nothing had changed.
  for (const auto& c : cases) {
    ASSERT_TRUE(openStoredRange()) << c.how;
    EXPECT_TRUE(ui::Application::shared().isGeneratingDeviceOrientationNotifications());
    sheet()->datePicker->turnTo(kMarch5Morning);
    c.close(*sheet());
    drainMain();
    EXPECT_FALSE(sheet()) << c.how;
    EXPECT_FALSE(blocked()) << c.how;
    EXPECT_EQ(date->selection_FromDateValueKey, "1-3-2020") << c.how;
    EXPECT_EQ(date->selection_ToDateValueKey, "15-3-2020") << c.how;
    EXPECT_FALSE(ui::Application::shared().isGeneratingDeviceOrientationNotifications())
        << "released with its observer";
    // Taps beside the presented screen to end the round, before the next one calls tapChip again.
    ASSERT_TRUE(ui::ScreenDriver().tapBesidePresented().succeeded()) << c.how;
    drainMain();
  }
}

}  // namespace
}  // namespace searchkittest
