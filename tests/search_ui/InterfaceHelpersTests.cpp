/*
 * Checks two searchkit helpers against working table, navigation and tab bar objects: one turns a
 * change of row count into row updates, the other finds the screen in front. The row test judges
 * the update by the set of rows the table fetches afterwards. That update waits on the main queue,
 * so the test drains the queue and lays the table out before it compares.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/Window.h"
#include "search_ui/Utils/ApplicationExtensions.h"
#include "search_ui/Utils/TableViewExtensions.h"
#include "tests/search_ui/SearchKitFixture.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;

// Answers with whatever count holds when asked, so a test changes the data by assigning count and
// the table finds out when it next asks.
class CountedRows : public ui::TableViewDataSource {
 public:
  int numberOfRows(ui::TableView&, int) override { return count; }
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& at) override {
    asked.insert(at.row);
    return table.dequeueReusableCell("row", at);
  }
  int count = 0;
  // A set, so a row fetched twice counts once and the order of fetching plays no part.
  std::set<int> asked;
};

struct RowReloadCase {
  int oldCount;
  int newCount;
  // The rows the table asks its data source for again: the inserted and the reloaded ones.
  std::set<int> asked;
};

using InterfaceHelpersTest = SearchKitFixture;

TEST_F(InterfaceHelpersTest, RowsPastTheSmallerCountChangeAndTheOthersReload) {
  // From 3 rows to 5, rows 0 to 2 reload and 3 and 4 are inserted, so all five are asked for. From
  // 5 to 3, rows 3 and 4 go and just 0 to 2 are fetched.
  const std::vector<RowReloadCase> cases = {
      {3, 5, {0, 1, 2, 3, 4}},
      {5, 3, {0, 1, 2}},
      {3, 3, {0, 1, 2}},
  };
  for (const auto& c : cases) {
    const auto table = std::make_shared<ui::TableView>(ui::Rect{0, 0, 320, 600});
    const auto rows = std::make_shared<CountedRows>();
    table->registerCell("row", [] { return std::make_shared<ui::TableViewCell>(); });
    table->setDataSource(rows);
    rows->count = c.oldCount;
    table->reloadData();
    table->layoutIfNeeded();
    // The first layout recorded the old rows; left in the set, they would hide a row the helper
    // failed to reload.
    rows->asked.clear();

    // The new count is in place before the queued update runs, so the inserted or deleted rows add
    // up; the console check below looks for the table's complaint if they don't.
    rows->count = c.newCount;
    searchkit::reloadRowsInSection(table, 0, c.oldCount, c.newCount);
    EXPECT_TRUE(rows->asked.empty()) << "queued to the main queue";
    drainMain();
    table->layoutIfNeeded();
    EXPECT_EQ(rows->asked, c.asked) << c.oldCount << " to " << c.newCount;
    EXPECT_EQ(table->numberOfRows(0), c.newCount);
    const auto lines = consoleLines();
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(),
                             [](const std::string& line) { return line.find("Invalid update") != std::string::npos; }))
        << c.oldCount << " to " << c.newCount;
  }
}

TEST_F(InterfaceHelpersTest, TopScreenGoesThroughNavigationTabsAndPresentedScreens) {
  const auto window = std::make_shared<ui::Window>();
  const auto first = std::make_shared<ui::ViewController>();
  const auto second = std::make_shared<ui::ViewController>();
  const auto navigation = ui::NavigationController::withRootViewController(first);
  const auto tabs = std::make_shared<ui::TabBarController>();
  tabs->setViewControllers({navigation, second}, false);
  window->setRootViewController(tabs);
  window->makeKeyAndVisible();

  EXPECT_EQ(searchkit::topViewController(nullptr), nullptr);
  EXPECT_EQ(searchkit::topViewController(tabs), first);
  tabs->setSelectedIndex(1);
  EXPECT_EQ(searchkit::topViewController(tabs), second);
  const auto sheet = std::make_shared<ui::ViewController>();
  second->present(sheet, false);
  drainMain();
  EXPECT_EQ(searchkit::topViewController(tabs), sheet);
  // The sheet goes before the selection moves back, so the next answer rests on the navigation
  // stack alone.
  sheet->dismiss(false);
  drainMain();
  tabs->setSelectedIndex(0);
  const auto pushed = std::make_shared<ui::ViewController>();
  navigation->pushViewController(pushed, false);
  drainMain();
  EXPECT_EQ(searchkit::topViewController(tabs), pushed);
  const auto emptyTabs = std::make_shared<ui::TabBarController>();
  EXPECT_EQ(searchkit::topViewController(emptyTabs), emptyTabs) << "no selected screen: the tab bar itself";
}

}  // namespace
}  // namespace searchkittest
