/*
 * Checks how the tab strip divides its width among page titles, and what a tab shows and does when
 * tapped. A test hands its titles to a screen that acts as its own data source, shows it in a key
 * window at a chosen width and reads widths, cells or selection back. Expected widths for longer
 * titles come from measuring the text in the tab font, so they follow the platform's metrics. The
 * search view model is static state shared between tests, hence its reset before and after each
 * one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResultsTabLayout/IndicatorInfoProvider.h"
#include "search_ui/SearchResultsTabLayout/TabBarCollectionViewCell.h"
#include "search_ui/SearchResultsTabLayout/TabBarViewController.h"
#include "tests/search_ui/SearchKitFixture.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::ChildViewController;
using searchkit::TabBarViewController;

// A page that supplies its own tab text; the one title fills both fields of the indicator info.
class TitledPage : public ui::ViewController, public searchkit::IndicatorInfoProvider {
 public:
  explicit TitledPage(std::string title) : title(std::move(title)) {}
  searchkit::IndicatorInfo indicatorInfo(ChildViewController&) override { return {title, title}; }
  std::string title;
};

class TitledTabs : public TabBarViewController {
 public:
  // Builds new pages from the current titles at each call, so the titles must be set before the
  // controller asks for its pages.
  std::vector<std::shared_ptr<ui::ViewController>> viewControllersFor(ChildViewController&) override {
    std::vector<std::shared_ptr<ui::ViewController>> pages;
    for (const auto& title : titles) pages.push_back(std::make_shared<TitledPage>(title));
    return pages;
  }
  std::vector<std::string> titles;
};

class TabWidthsTest : public SearchKitFixture {
 protected:
  TabWidthsTest() { searchkit::SearchResultsViewModel::reset(); }
  ~TabWidthsTest() override { searchkit::SearchResultsViewModel::reset(); }

  // The order matters: titles and data source are in place before the window shows the screen, and
  // the frame comes last so that the requested width is the one the widths are worked out from.
  void show(std::vector<std::string> titles, double width = 390) {
    screen->titles = std::move(titles);
    screen->datasource = screen;
    window = showInKeyWindow(screen);
    screen->view()->setFrame({0, 0, width, 700});
  }
  // What a title needs: its width in the tab font and a margin on either side.
  static double minimumWidth(const std::string& title) {
    ui::Label label;
    label.setFont(ui::Font::systemFont(16));
    label.setText(title);
    // The 24 covers both margins together: a text 60 wide needs 84.
    return label.intrinsicContentSize().width + 24;
  }

  std::shared_ptr<TitledTabs> screen = std::make_shared<TitledTabs>();
  std::shared_ptr<ui::Window> window;
};

TEST_F(TabWidthsTest, TitlesThatFitShareTheFullWidthAndTheStripScrollsByItsInsets) {
  show({"All", "Mail", "Desk"});
  // 390 / 3 = 130 each. While the titles fit, the insets are not taken off the tab widths; they
  // add to the content instead, 390 + 16 = 406, which is 16 more than the strip shows.
  EXPECT_EQ(screen->calculateWidths(), (std::vector<double>{130, 130, 130}));
  screen->tabBarView->reloadData();
  EXPECT_EQ(screen->tabBarView->contentSize().width, 390 + 16);
}

TEST_F(TabWidthsTest, ALongTitleKeepsItsWidthAndTheOthersShareTheRest) {
  const std::string longTitle = "Organisation wide";
  const double longWidth = minimumWidth(longTitle);
  // Both conditions must hold for this case to arise: the long title exceeds the equal share of
  // 130, and what it leaves still has room for the shorter ones. Other font metrics stop the test
  // here instead of failing further down.
  ASSERT_GT(longWidth, 130);
  ASSERT_GT((390 - 16 - longWidth) / 2, minimumWidth("Mail"));
  show({"All", longTitle, "Mail"});
  // Here the insets do come off first. A long title of 160 would leave (390 - 16 - 160) / 2 = 107
  // for each of the other two.
  const double rest = (390 - 16 - longWidth) / 2;
  EXPECT_EQ(screen->calculateWidths(), (std::vector<double>{rest, longWidth, rest}));
}

TEST_F(TabWidthsTest, TitlesThatDoNotFitKeepTheirOwnWidths) {
  const std::vector<std::string> titles{"Mail accounts", "Help desk", "Campaigns", "Organisation"};
  show(titles);
  std::vector<double> own;
  // Each tab is expected at exactly its minimum, neither stretched nor shrunk to meet the 390.
  for (const auto& title : titles) own.push_back(minimumWidth(title));
  EXPECT_EQ(screen->calculateWidths(), own);
}

TEST_F(TabWidthsTest, EveryTabLargeAfterTheInsetsKeepsItsOwnWidthWithoutDividingByZero) {
  // Fits the full width but not the width less the insets: both tabs count as large.
  const std::string wide = "Organisation wide";
  const std::string narrow = "Help pages";
  const double m1 = minimumWidth(wide);
  const double m2 = minimumWidth(narrow);
  // Makes the wide title exceed half of the full width. With 150 and 100 the strip is 258 wide and
  // half is 129, so 150 counts as large; 258 - 16 - 150 leaves 92, less than the 100 the other
  // needs, so that one counts as large too.
  ASSERT_GT(m1, m2 + 8);
  show({wide, narrow}, m1 + m2 + 8);
  const auto widths = screen->calculateWidths();
  ASSERT_EQ(widths.size(), 2U);
  // With both tabs large, none is left to share the rest. A floating-point division by that zero
  // count would give infinity or NaN and not a crash, so it is looked for explicitly.
  EXPECT_TRUE(std::isfinite(widths[0]) && std::isfinite(widths[1]));
  EXPECT_EQ(widths, (std::vector<double>{m1, m2}));
}

TEST_F(TabWidthsTest, NoPagesMeansNoTabs) {
  show({});
  EXPECT_TRUE(screen->calculateWidths().empty());
  EXPECT_EQ(screen->tabBarView->numberOfItems(0), 0);
  // The index stays at 0 even though there is no page at 0, so it cannot be used to look up a page
  // without checking the count.
  EXPECT_EQ(screen->currentIndex, 0);
}

TEST_F(TabWidthsTest, TabsReadTheirTitleAsHeaderButtons) {
  show({"All", "Mail"});
  const auto cell = std::dynamic_pointer_cast<searchkit::TabBarCollectionViewCell>(
      screen->tabBarView->cellForItem(ui::IndexPath::forItem(1, 0)));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->label->text(), "Mail");
  EXPECT_TRUE(cell->isAccessibilityElement());
  EXPECT_EQ(cell->accessibilityLabel(), "Mail");
  EXPECT_EQ(cell->accessibilityTraits(), ui::AccessibilityTraits::button | ui::AccessibilityTraits::header);
}

TEST_F(TabWidthsTest, ATapOnATabJumpsThereAndATapOnTheCurrentOneOnlyRecordsIt) {
  show({"All", "Mail", "Desk"});
  // Set to true first, so the tap on the tab that is already current can be seen to clear it while
  // the container stays at offset 0.
  searchkit::SearchResultsViewModel::firstTimeSearch = true;
  ASSERT_TRUE(screen->tabBarView->tapItem(ui::IndexPath::forItem(0, 0)));
  EXPECT_EQ(searchkit::SearchResultsViewModel::selectedServiceIndex, 0);
  EXPECT_FALSE(searchkit::SearchResultsViewModel::firstTimeSearch);
  EXPECT_EQ(screen->containerView->contentOffset().x, 0);

  ASSERT_TRUE(screen->tabBarView->tapItem(ui::IndexPath::forItem(2, 0)));
  // The outcome of the jump is read only after the main queue is drained.
  drainMain();
  EXPECT_EQ(searchkit::SearchResultsViewModel::selectedServiceIndex, 2);
  EXPECT_EQ(screen->currentIndex, 2);
  EXPECT_EQ(screen->tabBarView->selectedIndex, 2);
  // The bar starts after the left inset of 8 and two tabs of 130, at 268.
  EXPECT_EQ(screen->tabBarView->selectedBar()->frame().minX(), 8 + 130 * 2);
}

}  // namespace
}  // namespace searchkittest
