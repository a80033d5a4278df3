/*
 * Checks the views of a filter screen against the filter module each one is given. Most tests make
 * a view from its nib, set the fields it reads, call setFilterModule and then compare texts,
 * colors and images, so they need no screen. The two tap tests put a header in a shown view and
 * press it through a ScreenDriver, with a delegate that records what it is told. The last test
 * installs modules, opens the real screen through a chip and asks it for heights, row counts and
 * kinds of view.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Nib.h"
#include "platform/ui/TableView.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Views/FilterVCViews/CheckBoxDelegate.h"
#include "search_ui/Views/FilterVCViews/FilterSelectionDelegate.h"
#include "search_ui/Views/FilterVCViews/FilterVCCheckBox.h"
#include "search_ui/Views/FilterVCViews/FilterVCFooterView.h"
#include "search_ui/Views/FilterVCViews/FilterVCListView.h"
#include "search_ui/Views/FilterVCViews/FilterVCListViewTitle.h"
#include "search_ui/Views/FilterVCViews/FilterVCListViewTitleWithSearchBar.h"
#include "search_ui/Views/FilterVCViews/FilterVCViewStyle.h"
#include "tests/search_ui/FilterScreenFixture.h"
#include "tests/support/ShownView.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::DateFilterType;
using searchkit::FilterVCViewStyle;

// A view as the kit's nib makes it, awake.
template <class Kind>
std::shared_ptr<Kind> fromNib() {
  // Null comes back both when no nib bears the kind's reuse identifier and when the nib's first
  // object is of another class.
  const auto nib = ui::Nib::named(Kind::kReuseIdentifier);
  if (!nib) return nullptr;
  return std::dynamic_pointer_cast<Kind>(nib->instantiate().front());
}

class FilterViewsTest : public FilterScreenFixture {
 protected:
  // Read from the theme at each call, so the expected color follows whatever theme is in force
  // when it is compared.
  ui::Color muted() const { return searchkit::ThemeService::sharedInstance().theme()->subTitleColor(); }
};

TEST_F(FilterViewsTest, ATitleHeaderShowsAChoiceOtherThanTheDefaultInTheAccent) {
  // The choice decides the color and the expanded flag only the arrow: "Work" is accented both
  // closed and open. "Empty" is neither of the module's two options; it is still shown in the
  // accent, but with the arrow hidden.
  const struct {
    const char* choice;
    bool expanded;
    bool accent;
    std::optional<bool> arrowUp;  // none: no arrow
  } cases[] = {
      {"Main", false, false, false},
      {"Work", false, true, false},
      {"Work", true, true, true},
      {"Empty", false, true, {}},
  };
  for (const auto& c : cases) {
    // A new header for each case, so no color or arrow of the case before can pass for this one's.
    const auto header = fromNib<searchkit::FilterVCListViewTitle>();
    ASSERT_TRUE(header);
    auto module = dropDown("Accounts", {"Main", "Work"});
    module->selectionValueName = c.choice;
    module->isExpanded = c.expanded;
    header->setFilterModule(module);
    EXPECT_EQ(header->sectionTitle->text(), "Accounts");
    EXPECT_EQ(header->selectedFilterName->text(), c.choice);
    EXPECT_EQ(header->selectedFilterName->textColor().components(),
              (c.accent ? FilterVCViewStyle::accent() : muted()).components())
        << c.choice;
    EXPECT_EQ(header->dropAndUpArrowImage->isHidden(), !c.arrowUp.has_value()) << c.choice;
    // A hidden arrow must still have an image: where the case expects none, value_or(false) makes
    // the next check look for the arrow of a closed section.
    const auto arrow = header->dropAndUpArrowImage->image();
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->name(), FilterVCViewStyle::arrow(c.arrowUp.value_or(false))->name()) << c.choice;
    EXPECT_TRUE(header->activityIndicator->isHidden());
  }
}

TEST_F(FilterViewsTest, ADateHeaderShowsItsKindAndTheRowsMarkTheChosenOne) {
  auto date = dateModule();
  date->selection_DateType = DateFilterType::last7Days;
  const auto header = fromNib<searchkit::FilterVCListViewTitle>();
  header->setFilterModule(date);
  EXPECT_EQ(header->selectedFilterName->text(), searchkit::displayValue(DateFilterType::last7Days));
  EXPECT_EQ(header->selectedFilterName->textColor().components(), FilterVCViewStyle::accent().components());

  for (int row = 0; row < 8; ++row) {
    const auto option = fromNib<searchkit::FilterVCListView>();
    // The index path goes in before the module, because setFilterModule uses it to pick the option
    // to show.
    option->indexPath = ui::IndexPath{0, row};
    option->setFilterModule(date);
    // Row 3 stands for last7Days, so of rows 0 to 7 just that one is accented and ticked, and the
    // other seven stay muted with no image.
    const bool chosen = row == 3;
    EXPECT_EQ(option->NameLabel->textColor().components(),
              (chosen ? FilterVCViewStyle::accent() : muted()).components())
        << row;
    EXPECT_EQ(option->SelectionImage->image() != nullptr, chosen) << row;
  }
}

TEST_F(FilterViewsTest, AnOptionRowReadsOnlyRowsTheListHas) {
  auto module = dropDown("Folders", {"Inbox", "Sent", "Drafts"});
  module->selectionValueName = "Sent";
  const struct {
    std::optional<int> row;
    const char* text;
    bool ticked;
  } cases[] = {{0, "Inbox", false}, {1, "Sent", true}, {5, "", false}, {std::nullopt, "kept", false}};
  for (const auto& c : cases) {
    const auto option = fromNib<searchkit::FilterVCListView>();
    // A text set beforehand tells a label that was cleared ("") from one that was never touched
    // ("kept").
    option->NameLabel->setText("kept");
    if (c.row) option->indexPath = ui::IndexPath{2, *c.row};
    option->setFilterModule(module);
    EXPECT_EQ(option->NameLabel->text(), c.text);
    EXPECT_EQ(option->SelectionImage->image() != nullptr, c.ticked);
    // Reuse must drop the tick, or a row taken over by another option would still look chosen. The
    // "Sent" case is the one that has a tick to lose.
    option->prepareForReuse();
    EXPECT_FALSE(option->SelectionImage->image());
  }
}

TEST_F(FilterViewsTest, TheDateSummaryRowShowsTheRangeOrTheDay) {
  const struct {
    DateFilterType kind;
    const char* from;
    const char* to;
    const char* fromText;
    const char* toText;
    searchkit::DateRequiredType type;
  } cases[] = {
      {DateFilterType::customRange, "1-3-2020", "15-3-2020", "From :1-3-2020", "To :15-3-2020",
       searchkit::DateRequiredType::CustomRange},
      {DateFilterType::specificDate, "5-3-2020", "5-3-2020", "Selected Date", "5-3-2020",
       searchkit::DateRequiredType::SpecificDate},
  };
  for (const auto& c : cases) {
    auto date = dateModule();
    date->selection_DateType = c.kind;
    date->selection_FromDateValueKey = c.from;
    date->selection_ToDateValueKey = c.to;
    const auto row = fromNib<searchkit::FilterVCFooterView>();
    row->setFilterModule(date);
    EXPECT_EQ(row->fromDate->text(), c.fromText);
    EXPECT_EQ(row->toDate->text(), c.toText);
    EXPECT_EQ(row->dateType, c.type);
    EXPECT_EQ(row->currentSelection, c.kind);
    // No screen: the tap does nothing.
    row->showDatePickerView();
  }
}

// Keeps the calls in the order they arrive, so a test can check their number as well as their
// values. It takes both interfaces so that one object can serve check box headers and title
// headers.
class RecordingHeaderDelegate : public searchkit::CheckBoxDelegate,
                                public searchkit::FilterSelectionDelegate {
 public:
  void didStatusChangedIn(searchkit::FilterVCCheckBox& header) override {
    // A box without a status is recorded as false, so this list alone can't tell "unset" from
    // "unticked".
    statuses.push_back(header.checkBox->status().value_or(false));
  }
  void TitleHeaderTapped(int section, ui::Point) override { sections.push_back(section); }
  std::vector<bool> statuses;
  std::vector<int> sections;
};

TEST_F(FilterViewsTest, ACheckBoxTappedTwiceReturnsToItsFirstStateAndTellsTwice) {
  const auto header = fromNib<searchkit::FilterVCCheckBox>();
  auto module = std::make_shared<searchkit::CheckBoxFilterModule>("With Attachments", "hasAtt");
  header->setFilterModule(module);
  EXPECT_EQ(header->name->text(), "With Attachments");
  // Held in a local until the test ends, so there is a delegate to tell at both taps.
  auto delegate = std::make_shared<RecordingHeaderDelegate>();
  header->delegate = delegate;
  const testsupport::ShownView shown(header);
  ui::ScreenDriver driver;
  ASSERT_TRUE(driver.tap(ui::ViewQuery::text("With Attachments")).succeeded());
  ASSERT_TRUE(driver.tap(ui::ViewQuery::text("With Attachments")).succeeded());
  // The first tap ticks the box and the second unticks it; the order shows that a tap toggles
  // rather than sets.
  EXPECT_EQ(delegate->statuses, (std::vector<bool>{true, false}));
  // Compares the optional itself, so a box left with no status fails here although the recorded
  // list would look the same.
  EXPECT_EQ(header->checkBox->status(), false);
  EXPECT_FALSE(module->selectionStatus) << "the header changes only its box";
}

TEST_F(FilterViewsTest, AHeaderTapReachesItsDelegateOnlyWhileItIsThere) {
  const auto header = fromNib<searchkit::FilterVCListViewTitleWithSearchBar>();
  ASSERT_TRUE(header);
  // The header passes this number on when tapped, which is how its delegate learns which section
  // was meant.
  header->section = 4;
  auto delegate = std::make_shared<RecordingHeaderDelegate>();
  header->delegate = delegate;
  // The chosen value is tapped where it shows.
  const testsupport::ShownView shown(header);
  ui::ScreenDriver driver;
  ASSERT_TRUE(driver.tap(header->selectedFilterView).succeeded());
  EXPECT_EQ(delegate->sections, std::vector<int>{4});
  // The test lets go of its recorder, so nothing can be counted after this; the second tap only
  // has to go through without a delegate to answer it.
  delegate.reset();
  ASSERT_TRUE(driver.tap(header->selectedFilterView).succeeded());
  EXPECT_EQ(header->searchBar->placeholder(), "Search...");
  EXPECT_EQ(header->searchBar->clearButtonMode(), ui::TextFieldViewMode::always);
}

TEST_F(FilterViewsTest, TheScreenDrawsEachModuleWithItsViewsAndHeights) {
  // Eight and nine options lie on either side of the limit at which a header gains a search bar:
  // 100 high for eight, 150 for nine.
  auto eight = dropDown("Eight", {"a", "b", "c", "d", "e", "f", "g", "h"});
  auto nine = dropDown("Nine", {"a", "b", "c", "d", "e", "f", "g", "h", "i"});
  auto date = dateModule();
  auto box = std::make_shared<searchkit::CheckBoxFilterModule>("Flagged", "hasFlg");
  install("quillos", {eight, nine, date, box});
  const auto screen = tapChip();
  ASSERT_TRUE(screen);
  const auto table = screen->tableView.lock();
  ASSERT_TRUE(table);
  // The modules are changed after the screen is open. It works on these same objects, so reloading
  // the table is enough to bring the changes in.
  eight->isExpanded = true;
  nine->isExpanded = true;
  date->selection_DateType = DateFilterType::customRange;
  table->reloadData();
  EXPECT_EQ(table->numberOfSections(), 4);
  const struct {
    int section;
    double height;
    int rows;
  } cases[] = {{0, 100, 8}, {1, 150, 9}, {2, 100, 1}, {3, 50, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(screen->heightForHeader(*table, c.section), c.height) << c.section;
    EXPECT_EQ(table->numberOfRows(c.section), c.rows) << c.section;
  }
  EXPECT_TRUE(std::dynamic_pointer_cast<searchkit::FilterVCListViewTitleWithSearchBar>(
      screen->viewForHeader(*table, 1)));
  EXPECT_TRUE(std::dynamic_pointer_cast<searchkit::FilterVCCheckBox>(screen->viewForHeader(*table, 3)));
  // The date module's single row is the summary view, not an ordinary option row.
  EXPECT_TRUE(std::dynamic_pointer_cast<searchkit::FilterVCFooterView>(screen->cellForRow(*table, {2, 0})));
}

}  // namespace
}  // namespace searchkittest
