/*
 * Checks the search within a filter list at two levels: the matching function on plain vectors,
 * then a whole screen with one list of twelve options and one of eight. Screen tests either call
 * UpdateSearchResults directly or edit the search bar in the section's header and drain the main
 * queue before reading rows. The fixture opens the twelve-option list first, because a collapsed
 * list refuses the search.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/TableView.h"
#include "search_ui/Filters/FilterSearchUtil.h"
#include "search_ui/Views/FilterVCViews/FilterVCListView.h"
#include "search_ui/Views/FilterVCViews/FilterVCListViewTitleWithSearchBar.h"
#include "tests/search_ui/FilterScreenFixture.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::FilterSearchUtil;
using Options = std::vector<std::string>;

// Matches that start with the query come first and the rest follow, both groups in list order. For
// "s" that gives Sent, Spam, sales, then Drafts, Notes, Trash, Receipts. An empty query returns
// the whole list, while a lone space is searched for literally and finds nothing.
TEST(FilterSearchUtil, MatchesAnywhereIgnoringCaseWithStartersFirst) {
  const Options nine = {"Drafts", "Sent", "inbox", "Spam", "Notes", "Archive", "sales", "Trash", "Receipts"};
  const struct {
    const char* query;
    Options expected;
  } cases[] = {
      {"s", {"Sent", "Spam", "sales", "Drafts", "Notes", "Trash", "Receipts"}},
      {"S", {"Sent", "Spam", "sales", "Drafts", "Notes", "Trash", "Receipts"}},
      {"SA", {"sales"}},
      {"ts", {"Drafts", "Receipts"}},
      {"", nine},
      {"zz", {}},
      {" ", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FilterSearchUtil::matchingOptions(nine, c.query), c.expected) << c.query;
}

TEST(FilterSearchUtil, ComparesAccentedAndOtherScriptsInComposedLowerCase) {
  const Options options = {"Équipe", "Crème", "Πωλήσεις", "Отдел"};
  // "é" typed decomposed finds the capital accented letter, not another accent.
  EXPECT_EQ(FilterSearchUtil::matchingOptions(options, "e\xCC\x81"), Options{"Équipe"});
  EXPECT_EQ(FilterSearchUtil::matchingOptions(options, "πω"), Options{"Πωλήσεις"});
  EXPECT_EQ(FilterSearchUtil::matchingOptions(options, "ОТД"), Options{"Отдел"});
}

class FilterOptionSearchTest : public FilterScreenFixture {
 protected:
  // The two list lengths fall on either side of the size from which a list is searchable. The
  // screen holds its table weakly, so the test locks it once and keeps it alive.
  FilterOptionSearchTest() {
    folders = dropDown("Folders", {"Inbox", "Sent", "Drafts", "Spam", "Notes", "Archive", "Sales", "Trash",
                                   "Receipts", "Travel", "Family", "Work"});
    few = dropDown("Accounts", {"a", "b", "c", "d", "e", "f", "g", "h"});
    install("quillos", {folders, few});
    screen = tapChip();
    table = screen->tableView.lock();
    tapHeader(0);
  }

  std::shared_ptr<searchkit::FilterSearchBar> field() {
    const auto header = std::dynamic_pointer_cast<searchkit::FilterVCListViewTitleWithSearchBar>(
        screen->viewForHeader(*table, 0));
    return header ? header->searchBar : nullptr;
  }
  // Cells are requested from the screen for the row count the table holds, so a table and a screen
  // that disagree show up here.
  std::vector<std::string> shownRows() {
    std::vector<std::string> rows;
    for (int row = 0; row < table->numberOfRows(0); ++row) {
      const auto cell =
          std::dynamic_pointer_cast<searchkit::FilterVCListView>(screen->cellForRow(*table, {0, row}));
      rows.push_back(cell->NameLabel->text().value_or(""));
    }
    return rows;
  }

  std::shared_ptr<searchkit::DropDownFilterModule> folders;
  std::shared_ptr<searchkit::DropDownFilterModule> few;
  std::shared_ptr<searchkit::FilterViewController> screen;
  std::shared_ptr<ui::TableView> table;
};

TEST_F(FilterOptionSearchTest, NarrowingToThreeAndClearingUpdateTheRowsInOneBatchEach) {
  using Counts = std::optional<std::pair<int, int>>;
  EXPECT_EQ(table->numberOfRows(0), 12);
  // The pair is the row count before and after: Drafts, Trash and Travel contain "ra", so 12
  // becomes 3.
  EXPECT_EQ(screen->UpdateSearchResults("ra", 0), (Counts{{12, 3}}));
  EXPECT_EQ(screen->UpdateSearchResults("", 0), (Counts{{3, 12}}));

  const auto bar = field();
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->section, 0);
  // A person types slower than the main queue turns.
  ASSERT_TRUE(bar->replaceCharacters({0, 0}, "r"));
  drainMain();
  ASSERT_TRUE(bar->replaceCharacters({1, 0}, "a"));
  drainMain();
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"Drafts", "Trash", "Travel"}));
  EXPECT_EQ(screen->searchText, "ra");
  EXPECT_FALSE(screen->isSearchBarEmpty);
  bar->deleteBackward();
  drainMain();
  // Receipts moves to the front because it starts with "r"; the others merely contain it.
  EXPECT_EQ(shownRows(),
            (std::vector<std::string>{"Receipts", "Drafts", "Archive", "Trash", "Travel", "Work"}))
      << "a shorter query widens the list again";
  ASSERT_TRUE(bar->clear());
  drainMain();
  EXPECT_EQ(shownRows(), folders->filtersBackUp);
  EXPECT_TRUE(screen->isSearchBarEmpty);
  for (const auto& line : consoleLines()) EXPECT_EQ(line.find("Invalid update"), std::string::npos) << line;
}

TEST_F(FilterOptionSearchTest, ShortOrCollapsedListsAndChosenOptionsAreNotSearched) {
  // Expanding the list rules out the collapsed state as the reason for the refusal, which leaves
  // its eight options.
  few->isExpanded = true;
  EXPECT_FALSE(screen->UpdateSearchResults("a", 1));
  EXPECT_EQ(few->searchResults.size(), 8U);
  screen->changeDropDownStatus({0, 0}, false);
  EXPECT_FALSE(screen->UpdateSearchResults("ra", 0));
  EXPECT_FALSE(screen->UpdateSearchResults("ra", 9));

  tapHeader(0);
  ASSERT_TRUE(screen->UpdateSearchResults("ra", 0));
  // The search was called directly, so the table is reloaded before the tap. Row 1 is then Trash;
  // in the full list it would be Sent.
  table->reloadData();
  ASSERT_TRUE(table->tapRow({0, 1}));
  drainMain();
  EXPECT_EQ(folders->selectionValueName, "Trash");
  EXPECT_EQ(folders->selectionValueKey, "trash");
  EXPECT_FALSE(folders->isExpanded);
  EXPECT_EQ(folders->searchResults, folders->filtersBackUp) << "the search ends with the choice";
}

}  // namespace
}  // namespace searchkittest
