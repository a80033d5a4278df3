/*
 * Tests what happens when a date kind is picked in the filter panel: the days written into the
 * date module, the event sent to the listener, and the date picker sheet with the overlay beneath
 * it. The fixture opens the panel, and choose() then stands in for a tap on a row. Presets fill
 * their days straight from the clock, while the custom range puts up a sheet that a test has to
 * close with closeSheet(). Expected days follow from the pinned Berlin zone and phone size, so the
 * clock is set before each choice that depends on it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/ui/AnimationLog.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Listeners/SearchKitEventListeners.h"
#include "search_ui/Views/FilterVCViews/DatePickerView.h"
#include "tests/search_ui/FilterScreenFixture.h"
#include "tests/search_ui/FilterScreenListeners.h"
#include "tests/support/ShownView.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::DateFilterType;
using searchkit::DatePickerView;

// Noon of 5 March 2024 in Berlin.
constexpr std::int64_t kMarch5Noon2024 = 1'709'636'400'000;

// The date module of the Quillo panel on a 390 x 844 phone in Berlin, its events recorded.
class FilterDateRangeTest : public FilterScreenFixture {
 protected:
  // The module has to be installed before the chip is tapped, since the tap opens the panel built
  // from it. `screen` is null if the panel did not open, which is why each test asserts it first.
  FilterDateRangeTest() {
    pinBerlinPhone(390, 844);
    searchkit::KeloSearchKit::sharedInstance()->searchKitEventListeners()->setQuilloFilterActionListener(
        events);
    date = dateModule();
    install("quillos", {date});
    screen = tapChip();
  }

  void setNow(std::int64_t milliseconds) { clock->setMilliseconds(milliseconds); }
  // The index path stays {0, 0} for each kind, so the outcome rests on the text and kind passed
  // along, not on the row. The module is marked expanded first, as if the user had opened its
  // list.
  void choose(DateFilterType kind) {
    date->isExpanded = true;
    screen->didDropTableViewCellSelected({0, 0}, searchkit::displayValue(kind), screen->tableView.lock(),
                                         kind);
  }
  // Looks the sheet up anew on each call and gives null when none is up, so the same call serves
  // to check that it is closed.
  std::shared_ptr<DatePickerView> sheet() const {
    return std::dynamic_pointer_cast<DatePickerView>(navigation->view()->viewWithTag(DatePickerView::kTag));
  }
  // Needs an open sheet, as the pointer is dereferenced at once. Draining the main queue lets work
  // posted by the tap run before the caller looks again.
  void closeSheet() {
    const auto tapped = testsupport::tapByName(*sheet()->cancelButton);
    ASSERT_TRUE(tapped.succeeded()) << tapped.failureReason();
    drainMain();
  }

  std::shared_ptr<RecordingOptionListener> events = std::make_shared<RecordingOptionListener>();
  std::shared_ptr<searchkit::DateDropDownFilterModule> date;
  std::shared_ptr<searchkit::FilterViewController> screen;
};

TEST_F(FilterDateRangeTest, PresetsFillTheirDaysOnTheDeviceClock) {
  ASSERT_TRUE(screen);
  // From Python's zoneinfo for Europe/Berlin: the day, yesterday and seven days back at noon, the
  // month's and the year's first days.
  const struct {
    // Milliseconds since 1970 in UTC. The last entry is 22:30 UTC on 26 October but 00:30 on the
    // 27th in Berlin, so a day worked out in UTC would be one too early.
    std::int64_t now;
    const char* today;
    const char* yesterday;
    const char* last7;
    const char* month;
  } days[] = {
      {1'709'636'400'000, "5-3-2024", "4-3-2024", "27-2-2024", "1-3-2024"},
      {1'704'096'000'000, "1-1-2024", "31-12-2023", "25-12-2023", "1-1-2024"},
      {1'735'684'200'000, "31-12-2024", "30-12-2024", "24-12-2024", "1-12-2024"},
      {1'711'872'000'000, "31-3-2024", "30-3-2024", "24-3-2024", "1-3-2024"},      // clocks go forward
      {1'729'981'800'000, "27-10-2024", "26-10-2024", "20-10-2024", "1-10-2024"},  // and back, at 00:30
  };
  for (const auto& d : days) {
    setNow(d.now);
    // Takes what follows the last dash: "5-3-2024" gives "2024" and so "1-1-2024".
    const std::string year = "1-1-" + std::string(d.today).substr(std::string(d.today).rfind('-') + 1);
    const struct {
      DateFilterType kind;
      std::string from;
      std::string to;
    } kinds[] = {{DateFilterType::today, d.today, d.today},
                 {DateFilterType::yesterDay, d.yesterday, d.yesterday},
                 {DateFilterType::last7Days, d.last7, d.today},
                 {DateFilterType::thisMonth, d.month, d.today},
                 {DateFilterType::thisYear, year, d.today}};
    for (const auto& k : kinds) {
      // Emptied so that the check below proves the choice itself writes the key, rather than
      // finding the one set at creation.
      date->fromDateServerKey.clear();
      choose(k.kind);
      EXPECT_EQ(date->selection_DateType, k.kind) << d.today;
      EXPECT_EQ(date->selection_FromDateValueKey, k.from) << d.today << " " << searchkit::rawValue(k.kind);
      EXPECT_EQ(date->selection_ToDateValueKey, k.to) << d.today << " " << searchkit::rawValue(k.kind);
      EXPECT_EQ(date->fromDateServerKey, "fromdate");
      EXPECT_EQ(date->toDateServerKey, "todate");
    }
  }
  // Follows a preset, so there are stored days for this choice to clear.
  choose(DateFilterType::allDays);
  EXPECT_FALSE(date->selection_FromDateValueKey);
  EXPECT_FALSE(date->selection_ToDateValueKey);
  EXPECT_FALSE(sheet());
}

TEST_F(FilterDateRangeTest, EachKindSendsItsEventAndOnlyTheCustomRangeTheCustomOne) {
  ASSERT_TRUE(screen);
  setNow(kMarch5Noon2024);
  for (const auto kind : searchkit::allDateFilterTypes) {
    events->calls.clear();
    choose(kind);
    // A sheet left up would still be there for the next kind. Cancelling must add no event,
    // because the list compared below may hold just one.
    if (sheet()) closeSheet();
    EXPECT_EQ(events->calls,
              std::vector<std::string>{kind == DateFilterType::customRange ? "didSelectCustomDateRangeOption"
                                                                           : "didSelectDateRangeOptions"})
        << searchkit::rawValue(kind);
  }
}

TEST_F(FilterDateRangeTest, TheSheetSlidesUpOverAClearOverlayAndReopensOnTheStoredDays) {
  ASSERT_TRUE(screen);
  setNow(kMarch5Noon2024);
  // Leaves 5-3-2024 in both day fields before the sheet opens. The animation log is cleared
  // afterwards, so the records read below start with the sheet's own.
  choose(DateFilterType::today);
  ui::AnimationLog::shared().clear();
  choose(DateFilterType::customRange);
  ASSERT_TRUE(sheet());
  EXPECT_EQ(date->selection_FromDateValueKey, "5-3-2024") << "today in both before any pick";
  EXPECT_EQ(date->selection_ToDateValueKey, "5-3-2024");
  const auto overlay = navigation->view()->viewWithTag(DatePickerView::kTouchBlockerTag);
  ASSERT_TRUE(overlay);
  EXPECT_EQ(overlay->frame(), navigation->view()->bounds());
  const auto& subviews = navigation->view()->subviews();
  EXPECT_EQ(subviews.back(), sheet());
  EXPECT_EQ(subviews[subviews.size() - 2], overlay) << "the overlay lies right under the sheet";
  drainMain();
  // A margin of 2 on each side leaves 390 - 4 = 386 in width, and 472 + 372 = 844 puts the lower
  // edge at the bottom of the screen.
  EXPECT_EQ(sheet()->frame(), (ui::Rect(2, 472, 386, 372)));
  ASSERT_FALSE(ui::AnimationLog::shared().records().empty());
  EXPECT_EQ(ui::AnimationLog::shared().records().front().duration, 0.3);
  // It rises from just below the screen, as wide as the screen.
  std::vector<ui::AnimatedFrame> slides;
  for (const auto& moved : ui::AnimationLog::shared().frames()) {
    if (moved.view == sheet().get()) slides.push_back(moved);
  }
  ASSERT_EQ(slides.size(), 1U);
  EXPECT_EQ(slides[0].from, (ui::Rect(0, 844, 390, 356)));
  EXPECT_EQ(slides[0].to, (ui::Rect(2, 472, 386, 372)));
  EXPECT_EQ(ui::AnimationLog::shared().records().at(slides[0].animation).duration, 0.3);
  closeSheet();
  EXPECT_FALSE(navigation->view()->viewWithTag(DatePickerView::kTouchBlockerTag));

  // The same kind again opens on the stored range; a text that is no day opens on now.
  date->selection_FromDateValueKey = "1-2-2024";
  date->selection_ToDateValueKey = "not a day";
  choose(DateFilterType::customRange);
  ASSERT_TRUE(sheet());
  EXPECT_EQ(date->selection_FromDateValueKey, "1-2-2024");
  EXPECT_EQ(date->selection_ToDateValueKey, "5-3-2024");
  closeSheet();
}

// A host beside another column, as a split view's second one, is covered whole: none of it
// beside the blocker, and nothing of the column beside it under it.
TEST_F(FilterDateRangeTest, TheBlockerCoversItsHostWhereverTheHostStands) {
  ASSERT_TRUE(screen);
  setNow(kMarch5Noon2024);
  // The offset makes a mix-up of coordinates visible: a blocker given the host's frame inside the
  // host itself would start at 100 + 100 = 200 in the window instead of 100.
  navigation->view()->setFrame({100, 0, 290, 844});
  choose(DateFilterType::customRange);
  const auto overlay = navigation->view()->viewWithTag(DatePickerView::kTouchBlockerTag);
  ASSERT_TRUE(overlay);
  EXPECT_EQ(overlay->frameInWindow(), navigation->view()->frameInWindow());
  closeSheet();
  navigation->view()->setFrame({0, 0, 390, 844});
}

TEST_F(FilterDateRangeTest, WithoutAHostScreenTheSheetDoesNotOpen) {
  ASSERT_TRUE(screen);
  setNow(kMarch5Noon2024);
  // Detached from both the view tree and its parent, the screen has nowhere to put the sheet.
  // showDatePicker must then leave the module alone too, so the stored start day is compared
  // afterwards.
  screen->view()->removeFromSuperview();
  screen->removeFromParent();
  date->selection_FromDateValueKey = "1-2-2024";
  screen->showDatePicker(searchkit::DateRequiredType::SpecificDate, date, DateFilterType::specificDate,
                         DateFilterType::allDays);
  EXPECT_FALSE(sheet());
  EXPECT_EQ(date->selection_FromDateValueKey, "1-2-2024");
}

}  // namespace
}  // namespace searchkittest
