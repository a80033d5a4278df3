/*
 * Checks which rows a table shows, when it asks for them and what it tells its delegate. Rows
 * serves as data source and delegate: tests set its sections, titles and heights, and read back
 * its journals of asked rows and events. CountingCell and CountingHeader number or count
 * themselves, which shows whether a view was made new or reused. The fixture's table is 320 by
 * 440, which fits ten rows of the default height of 44, and most expected paths follow from that.
 * Data is changed first and the table told afterwards, as the table checks updates against its
 * data source.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDataSourcePrefetching.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/TableViewHeaderFooterView.h"
#include "platform/ui/Window.h"
#include "platform/ui/Nib.h"
#include "platform/ui/NibRegistry.h"
#include "tests/platform/ui/UiFixture.h"

namespace ui = platform::ui;
using ui::IndexPath;

namespace {

class CountingCell : public ui::TableViewCell {
 public:
  // Serials count up from 1 in order of creation, so a test can recognise the same cell under
  // another row.
  CountingCell() : TableViewCell(ui::TableViewCellStyle::subtitle) { serial = ++made; }
  void prepareForReuse() override { ++reuses; }

  // Shared by all tests in the process, so the fixture sets it back to 0 before each one.
  static inline int made = 0;
  int serial = 0;
  int reuses = 0;
};

// Rows of texts per section; the journal shows what the table asked and told.
class Rows : public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  int numberOfSections(ui::TableView&) override { return static_cast<int>(sections.size()); }
  int numberOfRows(ui::TableView&, int section) override {
    return static_cast<int>(sections[static_cast<std::size_t>(section)].size());
  }
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const IndexPath& at) override {
    // Noted before a cell is looked for, so a row that ends up without one still counts as asked.
    asked.push_back(at);
    if (giveNoCell) return nullptr;
    auto cell = table.dequeueReusableCell("row", at);
    // The table gives null for an identifier it has no registration for, and the row then stays
    // empty.
    if (!cell) return nullptr;
    cell->textLabel()->setText(
        sections[static_cast<std::size_t>(at.section)][static_cast<std::size_t>(at.row)]);
    // No branch clears the checkmark again, so a cell that once showed row 0 carries it along to
    // its next row.
    if (at.row == 0) cell->setAccessoryType(ui::TableViewCellAccessoryType::checkmark);
    return cell;
  }
  // Sections beyond the list of titles have none: with two titles, section 2 gets no value.
  std::optional<std::string> titleForHeader(ui::TableView&, int section) override {
    return section < static_cast<int>(titles.size())
               ? std::optional(titles[static_cast<std::size_t>(section)])
               : std::nullopt;
  }
  // Heights go by row number in whatever section, and rows past the list take the delegate's
  // default. With {400}, row 0 is 400 high and row 1 is 44.
  double heightForRow(ui::TableView& table, const IndexPath& at) override {
    return at.row < static_cast<int>(heights.size()) ? heights[static_cast<std::size_t>(at.row)]
                                                     : TableViewDelegate::heightForRow(table, at);
  }
  void willDisplay(ui::TableView&, ui::TableViewCell&, const IndexPath& at) override {
    displayed.push_back(at);
  }
  void didEndDisplaying(ui::TableView&, ui::TableViewCell&, const IndexPath& at) override {
    ended.push_back(at);
  }
  // No row is numbered -1, so everything can be highlighted until a test locks a row.
  bool shouldHighlightRow(ui::TableView&, const IndexPath& at) override { return at.row != locked; }
  void didSelectRow(ui::TableView&, const IndexPath& at) override { events.push_back("select " + text(at)); }
  void didDeselectRow(ui::TableView&, const IndexPath& at) override {
    events.push_back("deselect " + text(at));
  }

  static std::string text(const IndexPath& at) {
    return std::to_string(at.section) + "." + std::to_string(at.row);
  }

  std::vector<std::vector<std::string>> sections;
  std::vector<std::string> titles;
  std::vector<double> heights;
  int locked = -1;
  bool giveNoCell = false;
  std::vector<IndexPath> asked, displayed, ended;
  std::vector<std::string> events;
};

// Numbers from 0: numbered(2, "a") gives a0 and a1.
std::vector<std::string> numbered(int count, const std::string& prefix = "row") {
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) texts.push_back(prefix + std::to_string(i));
  return texts;
}

class UiTables : public uitest::UiFixture {
 protected:
  UiTables() {
    CountingCell::made = 0;
    table->registerCell("row", [] { return std::make_shared<CountingCell>(); });
    table->setDataSource(rows);
    table->setDelegate(rows);
    // The table has to be in a window, because off screen it would draw no rows by itself.
    window->addSubview(table);
  }

  // Both ends are included: rowsOf(0, 0, 9) gives ten paths.
  std::vector<IndexPath> rowsOf(int section, int first, int last) {
    std::vector<IndexPath> paths;
    for (int row = first; row <= last; ++row) paths.push_back({section, row});
    return paths;
  }

  // Gives null for a row that is not visible, as well as for a cell of another class.
  std::shared_ptr<CountingCell> cell(const IndexPath& at) {
    return std::dynamic_pointer_cast<CountingCell>(table->cellForRow(at));
  }

  std::shared_ptr<Rows> rows = std::make_shared<Rows>();
  std::shared_ptr<ui::TableView> table = std::make_shared<ui::TableView>(ui::Rect(0, 0, 320, 440));
  // The screen the table is on.
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
};

TEST_F(UiTables, VisibleRowsFollowHeightsBoundsAndOffset) {
  rows->sections = {numbered(30)};
  // The visible area is 440 high. At offset 22 it reaches 462, so row 10, which starts at 440, is
  // partly in view and eleven rows show. A first row of 400 leaves 40 for row 1. With the estimate
  // of 44 plus 396, row 2 would start exactly at the lower edge and does not count as visible.
  const struct {
    const char* label;
    std::vector<double> heights;
    double offset;
    std::vector<IndexPath> visible;
  } cases[] = {
      {"top", {}, 0, rowsOf(0, 0, 9)},
      {"half a row down", {}, 22, rowsOf(0, 0, 10)},
      {"far down", {}, 880, rowsOf(0, 20, 29)},
      {"tall first row", {400}, 0, rowsOf(0, 0, 1)},
      {"automatic height takes the estimate", {ui::TableView::kAutomaticDimension, 396}, 0, rowsOf(0, 0, 1)},
  };
  for (const auto& [label, heights, offset, visible] : cases) {
    rows->heights = heights;
    table->setContentOffset({0, offset});
    table->reloadData();
    EXPECT_EQ(table->indexPathsForVisibleRows(), visible) << label;
  }
  // Uses the heights of the last case: 44 for the estimated row, 396 for the next and 44 for each
  // of the other 28, which is 1672.
  EXPECT_EQ(table->contentSize().height, 44 + 396 + 28 * 44);
}

TEST_F(UiTables, CellForRowAnswersOnlyForVisibleRowsThatExist) {
  rows->sections = {numbered(30)};
  ASSERT_NE(cell({0, 0}), nullptr);  // the first use loads the data
  EXPECT_EQ(cell({0, 0})->textLabel()->text(), "row0");
  // One path for each way to miss: a negative row, a row below the visible ones, the first row
  // past the data, a section that does not exist and a negative section.
  for (const IndexPath& at :
       {IndexPath{0, -1}, IndexPath{0, 12}, IndexPath{0, 30}, IndexPath{3, 0}, IndexPath{-1, 0}}) {
    EXPECT_EQ(table->cellForRow(at), nullptr) << Rows::text(at);
  }
  EXPECT_FALSE(table->tapRow({0, 99}));
  // 50 lies between 44 and 88, the span of row 1. The 30 rows end at 1320, so 5000 hits nothing.
  EXPECT_EQ(table->indexPathForRow({10, 50}), (IndexPath{0, 1}));
  EXPECT_EQ(table->indexPathForRow({10, 5000}), std::nullopt);
}

TEST_F(UiTables, ScrollingReusesCellsThatLeftWithTheirOldState) {
  rows->sections = {numbered(30)};
  table->reloadData();
  EXPECT_EQ(CountingCell::made, 10);
  // The cell at row 0 is the one that got the checkmark. Its serial finds it again after the
  // scroll.
  const int firstSerial = cell({0, 0})->serial;

  // Scrolls by exactly one screen, so all ten cells leave and rows 10 to 19 can be served from
  // them.
  table->setContentOffset({0, 44 * 10});
  EXPECT_EQ(CountingCell::made, 10) << "no new cell while others wait for reuse";
  EXPECT_EQ(rows->ended, rowsOf(0, 0, 9));
  auto reused = cell({0, 10});
  ASSERT_NE(reused, nullptr);
  EXPECT_EQ(reused->reuses, 1);
  EXPECT_EQ(reused->textLabel()->text(), "row10");
  // The data source sets the checkmark only on row 0: a reused cell keeps it.
  bool someKeptTheCheckmark = false;
  // Which row the first cell comes back on is not fixed by the test, so it searches by serial.
  for (const auto& shown : table->visibleCells()) {
    someKeptTheCheckmark |= shown->accessoryType() == ui::TableViewCellAccessoryType::checkmark;
    if (std::static_pointer_cast<CountingCell>(shown)->serial == firstSerial) {
      EXPECT_EQ(shown->accessoryType(), ui::TableViewCellAccessoryType::checkmark);
    }
  }
  EXPECT_TRUE(someKeptTheCheckmark);
  EXPECT_EQ(reused->superview(), table);
  EXPECT_EQ(table->subviews().size(), 10U) << "cells that left are out of the table";
}

TEST_F(UiTables, UpdatesThatDoNotMatchTheDataAreRefusedAndTheTableReloads) {
  // Each case starts from a, b, c. An update passes when the old count plus inserts minus deletes
  // equals the new count and its paths exist. Inserting one row without new data expects 4 and
  // finds 3. In "delete past the end" the count of 2 does match, and the update fails because
  // there is no row 5.
  const struct {
    const char* label;
    std::vector<std::vector<std::string>> after;
    void (*change)(ui::TableView&);
    bool accepted;
  } cases[] = {
      {"insert matching the data",
       {{"a", "new", "b", "c"}},
       [](ui::TableView& t) {
         t.insertRows({{0, 1}}, ui::TableViewRowAnimation::automatic);
       },
       true},
      {"insert without new data",
       {{"a", "b", "c"}},
       [](ui::TableView& t) {
         t.insertRows({{0, 1}}, ui::TableViewRowAnimation::automatic);
       },
       false},
      {"delete past the end",
       {{"a", "b"}},
       [](ui::TableView& t) {
         t.deleteRows({{0, 5}}, ui::TableViewRowAnimation::fade);
       },
       false},
      {"delete and insert together",
       {{"b", "c", "d"}},
       [](ui::TableView& t) {
         t.beginUpdates();
         t.deleteRows({{0, 0}}, ui::TableViewRowAnimation::fade);
         // The insert counts places after the delete: b and c remain, and the new d goes in at 2.
         t.insertRows({{0, 2}}, ui::TableViewRowAnimation::fade);
         t.endUpdates();
       },
       true},
      {"a section inserted",
       {{"x"}, {"a", "b", "c"}},
       [](ui::TableView& t) { t.insertSections({0}, ui::TableViewRowAnimation::automatic); },
       true},
      {"a section deleted without the data changing",
       {{"a", "b", "c"}},
       [](ui::TableView& t) { t.deleteSections({0}, ui::TableViewRowAnimation::automatic); },
       false},
  };
  for (const auto& [label, after, change, accepted] : cases) {
    rows->sections = {{"a", "b", "c"}};
    table->reloadData();
    // Counted after the reload, so that only lines written by the change itself decide whether it
    // was refused.
    const auto before = consoleLines().size();
    // The data must already be in its final state when the update is closed, since that is when
    // the counts are compared.
    rows->sections = after;
    rows->asked.clear();
    change(*table);
    EXPECT_EQ(consoleLines().size() == before, accepted) << label;
    int total = 0;
    for (const auto& section : after) total += static_cast<int>(section.size());
    // No case has more than four rows, so all of them fit on the screen and visible means total. A
    // refused update must end up showing the new data too.
    EXPECT_EQ(static_cast<int>(table->indexPathsForVisibleRows().size()), total) << label;
    if (!accepted) {
      EXPECT_EQ(static_cast<int>(rows->asked.size()), total) << label << ": every row asked again";
    }
  }
  EXPECT_TRUE(consoleMentions("Invalid update"));
}

TEST_F(UiTables, AnAcceptedUpdateKeepsTheCellsOfRowsThatStayed) {
  rows->sections = {{"a", "b", "c"}};
  table->reloadData();
  // Held to compare identity: after the insert the very same cell object has to sit one row lower.
  auto b = cell({0, 1});
  rows->sections = {{"new", "a", "b", "c"}};
  rows->asked.clear();
  table->insertRows({{0, 0}}, ui::TableViewRowAnimation::top);
  EXPECT_EQ(rows->asked, (std::vector<IndexPath>{{0, 0}}));
  EXPECT_EQ(cell({0, 2}), b);
  EXPECT_EQ(cell({0, 0})->textLabel()->text(), "new");

  rows->asked.clear();
  rows->sections = {{"new", "a", "B", "c"}};
  table->reloadRows({{0, 2}}, ui::TableViewRowAnimation::fade);
  // Reloading a single row asks for that row and leaves its neighbours alone.
  EXPECT_EQ(rows->asked, (std::vector<IndexPath>{{0, 2}}));
  EXPECT_EQ(cell({0, 2})->textLabel()->text(), "B");
}

TEST_F(UiTables, TapsSelectOneRowAndTellTheDelegateButCodeDoesNot) {
  rows->sections = {numbered(5)};
  rows->locked = 3;
  table->reloadData();
  EXPECT_TRUE(table->tapRow({0, 1}));
  EXPECT_TRUE(table->tapRow({0, 2}));
  EXPECT_FALSE(table->tapRow({0, 3}));
  // Selecting from code moves the selection from 0.2 to 0.4 silently, which is why the events end
  // with "select 0.2".
  table->selectRow(IndexPath{0, 4}, false, ui::TableViewScrollPosition::none);
  EXPECT_EQ(rows->events, (std::vector<std::string>{"select 0.1", "deselect 0.1", "select 0.2"}));
  EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 4}));
  EXPECT_TRUE(cell({0, 4})->isSelected());
  EXPECT_FALSE(cell({0, 2})->isSelected());

  rows->sections = {{"top", "row0", "row1", "row2", "row3", "row4"}};
  table->insertRows({{0, 0}}, ui::TableViewRowAnimation::none);
  EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 5})) << "the selection moves with its row";
  table->reloadData();
  // Unlike an insert, a reload drops the selection, as the table no longer knows which row was
  // which.
  EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);

  table->setAllowsMultipleSelection(true);
  rows->events.clear();
  table->tapRow({0, 0});
  table->tapRow({0, 1});
  // With multiple selection a second tap on a selected row takes it out again, and the other
  // selected rows stay.
  table->tapRow({0, 0});
  EXPECT_EQ(rows->events, (std::vector<std::string>{"select 0.0", "select 0.1", "deselect 0.0"}));
  EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 1}}));
}

TEST_F(UiTables, HeadersTakeTheirPlaceAboveTheirRows) {
  rows->sections = {numbered(2, "a"), numbered(2, "b")};
  rows->titles = {"First", "Second"};
  // Has no width of its own; the table stretches it to 320 and keeps its height of 100.
  auto header = std::make_shared<ui::View>(ui::Rect(0, 0, 0, 100));
  table->setTableHeaderView(header);
  table->reloadData();

  // 100 for the table header and 28 for the section header put the first row at 128. Two rows of
  // 44 end at 216, where the second header starts, and its rows follow at 244.
  EXPECT_EQ(table->rectForRow({0, 0}), ui::Rect(0, 128, 320, 44));
  EXPECT_EQ(table->rectForRow({1, 0}), ui::Rect(0, 128 + 88 + 28, 320, 44));
  auto second = std::dynamic_pointer_cast<ui::TableViewHeaderFooterView>(table->headerView(1));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->textLabel()->text(), "Second");
  EXPECT_EQ(second->frame().minY(), 128 + 88);
  EXPECT_EQ(header->frame(), ui::Rect(0, 0, 320, 100));
  EXPECT_EQ(table->indexPathForRow({5, 130}), (IndexPath{0, 0}));
  EXPECT_EQ(table->indexPathForRow({5, 110}), std::nullopt) << "a header is not a row";
}

TEST_F(UiTables, MissingCellsLeaveTheRowEmptyInsteadOfCrashing) {
  rows->sections = {numbered(3)};
  // The data source has three rows but hands out no cells, so the rows count as existing and yet
  // none is visible.
  rows->giveNoCell = true;
  table->reloadData();
  EXPECT_TRUE(table->indexPathsForVisibleRows().empty());
  EXPECT_TRUE(consoleMentions("gave no cell for row 0.0"));

  rows->giveNoCell = false;
  // A table without any registration: Rows asks it for a cell, gets null and passes that on.
  auto unregistered = std::make_shared<ui::TableView>(ui::Rect(0, 0, 320, 100));
  unregistered->setDataSource(rows);
  unregistered->reloadData();
  EXPECT_EQ(unregistered->cellForRow({0, 0}), nullptr);
  EXPECT_TRUE(consoleMentions("No table view cell is registered for row"));
}

// What a results list needs of its table: rows told before they show, headers reused as
// cells are, and a view behind everything.

class Prefetcher : public ui::TableViewDataSourcePrefetching {
 public:
  void prefetchRows(ui::TableView&, const std::vector<IndexPath>& indexPaths) override { told.push_back(indexPaths); }
  // One entry for each call, so a test sees both which rows were told and how often the table
  // spoke.
  std::vector<std::vector<IndexPath>> told;
};

TEST_F(UiTables, PrefetchTellsEachRowOnceAheadOfTheScrollUntilTheCountsChange) {
  rows->sections = {numbered(30)};
  auto prefetcher = std::make_shared<Prefetcher>();
  table->setPrefetchDataSource(prefetcher);
  // The steps build on each other. At 44 the rows 1 to 10 show and the screen ahead is 11 to 20,
  // of which just 20 is new. At 484 the rows 11 to 20 show and the data ends at 29. Going back to
  // 440 turns the direction, so the rows above are told, which had been shown but not yet
  // announced. At the end there is nothing ahead.
  const struct {
    const char* label;
    double offset;
    std::vector<IndexPath> told;  // empty: nothing new
  } steps[] = {
      {"the screen below the first", 0, rowsOf(0, 10, 19)},
      {"a row down: only the row not told yet", 44, rowsOf(0, 20, 20)},
      {"a screen down", 484, rowsOf(0, 21, 29)},
      {"back up: the screen above", 440, rowsOf(0, 0, 9)},
      {"the end", 880, {}},
  };
  for (const auto& [label, offset, told] : steps) {
    prefetcher->told.clear();
    if (offset != 0) table->setContentOffset({0, offset});
    // The first step scrolls nowhere, so a reload is what brings the rows in and triggers the
    // telling.
    if (offset == 0) table->reloadData();
    EXPECT_EQ(prefetcher->told.empty() ? std::vector<IndexPath>() : prefetcher->told.front(), told) << label;
    EXPECT_LE(prefetcher->told.size(), 1u) << label;
  }
  prefetcher->told.clear();
  rows->sections = {numbered(40)};
  table->reloadData();
  ASSERT_EQ(prefetcher->told.size(), 1u) << "new rows are told again";
  // The offset is still 880, so rows 20 to 29 show and the ten added ones are the screen ahead.
  EXPECT_EQ(prefetcher->told.front(), rowsOf(0, 30, 39));
  EXPECT_EQ(prefetcher->told.front().size(), 10u);
}

TEST_F(UiTables, ABackgroundViewFillsTheVisibleAreaBehindTheRows) {
  rows->sections = {numbered(30)};
  table->reloadData();
  auto empty = std::make_shared<ui::View>();
  table->setBackgroundView(empty);
  EXPECT_EQ(table->subviews().front(), empty);
  table->setContentOffset({0, 300});
  // The frame follows the content offset, which makes the view seem to stand still while the rows
  // scroll over it.
  EXPECT_EQ(empty->frame(), ui::Rect(0, 300, 320, 440)) << "it stays in view";
  table->reloadData();
  EXPECT_EQ(table->subviews().front(), empty) << "rows go in front of it";
  table->setBackgroundView(nullptr);
  EXPECT_EQ(empty->superview(), nullptr);
  EXPECT_EQ(table->backgroundView(), nullptr);
}

class CountingHeader : public ui::TableViewHeaderFooterView {
 public:
  CountingHeader() { ++made; }
  void prepareForReuse() override { ++reuses; }
  // The fixture does not reset this one, so a test that reads it has to set it to 0 first.
  static inline int made = 0;
  int reuses = 0;
};

// Headers dequeued by the delegate, one a section.
class DequeuedHeaders : public Rows {
 public:
  std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override {
    auto header = table.dequeueReusableHeaderFooterView(identifier);
    // A later header replaces the earlier one of its section, so the map holds what each section
    // was given last.
    if (header) shown[section] = header;
    return header;
  }
  double heightForHeader(ui::TableView&, int) override { return 30; }
  std::string identifier = "head";
  std::map<int, std::shared_ptr<ui::TableViewHeaderFooterView>> shown;
};

TEST_F(UiTables, HeaderViewsComeBackForReuseWhenTheTableLaysOutAgain) {
  CountingHeader::made = 0;
  auto headers = std::make_shared<DequeuedHeaders>();
  headers->sections = {numbered(2), numbered(2), numbered(2)};
  table->setDataSource(headers);
  table->setDelegate(headers);
  table->registerHeaderFooterView("head", [] { return std::make_shared<CountingHeader>(); });
  table->reloadData();
  // A copy of the map, taken before the second reload overwrites its entries.
  const auto first = headers->shown;
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(table->headerView(2), first.at(2));
  EXPECT_EQ(first.at(0)->reuseIdentifier(), "head");
  table->reloadData();
  EXPECT_EQ(CountingHeader::made, 3) << "the three are reused";
  int reuses = 0;
  // Summed over all sections, because a header may come back under a different section than
  // before.
  for (const auto& [section, header] : headers->shown) reuses += std::static_pointer_cast<CountingHeader>(header)->reuses;
  EXPECT_EQ(reuses, 3);
  EXPECT_EQ(table->headerView(1)->superview(), table);
}

// Off screen, as a pager's page that is not turned to, a table asks for no rows and no headers,
// whose making may start work of their own: it takes its new counts at once and draws them when
// it is shown again, or laid out on purpose.
TEST_F(UiTables, ATableOffScreenDrawsNoRowsOrHeadersUntilItIsShown) {
  auto headers = std::make_shared<DequeuedHeaders>();
  headers->sections = {numbered(2), numbered(2)};
  table->setDataSource(headers);
  table->setDelegate(headers);
  table->registerHeaderFooterView("head", [] { return std::make_shared<CountingHeader>(); });
  // Undoes what the fixture did, so the table starts off screen.
  table->removeFromSuperview();
  const struct {
    const char* label;
    void (*change)(DequeuedHeaders&, ui::TableView&);
    int rowsOfSecondSection;
    std::vector<IndexPath> drawn;  // the rows asked for once shown
  } changes[] = {
      {"reloaded",
       [](DequeuedHeaders&, ui::TableView& t) { t.reloadData(); },
       2,
       {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
      {"a row inserted",
       [](DequeuedHeaders& h, ui::TableView& t) {
         h.sections[1].push_back("new");
         t.insertRows({{1, 2}}, ui::TableViewRowAnimation::automatic);
       },
       3,
       {{1, 2}}},
  };
  for (const auto& [label, change, rowsOfSecondSection, drawn] : changes) {
    SCOPED_TRACE(label);
    headers->asked.clear();
    headers->shown.clear();
    change(*headers, *table);
    EXPECT_EQ(table->numberOfRows(1), rowsOfSecondSection);
    // Gives any queued layout its chance to run. Without this the empty journals would prove
    // little.
    drainMain();
    EXPECT_TRUE(headers->asked.empty());
    EXPECT_TRUE(headers->shown.empty());

    window->addSubview(table);
    drainMain();
    EXPECT_EQ(headers->shown.size(), 2u) << "shown, the table draws its headers";
    EXPECT_EQ(headers->asked, drawn);
    // Back off screen for the next change, and for the layout on purpose after the loop.
    table->removeFromSuperview();
  }

  headers->shown.clear();
  table->reloadData();
  // The table is still in no window here, so the headers come from this call and not from being
  // shown.
  table->layoutIfNeeded();
  EXPECT_EQ(headers->shown.size(), 2u) << "laid out on purpose";
}

TEST_F(UiTables, HeaderViewsComeFromNibsAndNoneWhenTheNibHoldsAnotherView) {
  ui::NibRegistry::shared().registerNib("HeadNib", [](const auto&) {
    return std::vector<std::shared_ptr<ui::View>>{std::make_shared<ui::TableViewHeaderFooterView>()};
  });
  // Holds a plain label, which cannot serve as a header, so dequeuing it gives null just as an
  // unknown identifier does.
  ui::NibRegistry::shared().registerNib("LabelNib", [](const auto&) {
    return std::vector<std::shared_ptr<ui::View>>{std::make_shared<ui::Label>()};
  });
  table->registerHeaderFooterNib(*ui::Nib::named("HeadNib"), "HeadNib");
  table->registerHeaderFooterNib(*ui::Nib::named("LabelNib"), "LabelNib");
  const auto fromNib = table->dequeueReusableHeaderFooterView("HeadNib");
  ASSERT_NE(fromNib, nullptr);
  // The nib's view was made without an identifier; the table gives it the one it was registered
  // under.
  EXPECT_EQ(fromNib->reuseIdentifier(), "HeadNib");
  EXPECT_EQ(table->dequeueReusableHeaderFooterView("LabelNib"), nullptr);
  EXPECT_EQ(table->dequeueReusableHeaderFooterView("never registered"), nullptr);
}

}  // namespace
