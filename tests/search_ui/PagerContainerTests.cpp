/*
 * Drives a paged tab container in a key window and checks which page is current, which pages are
 * attached and what the listeners hear. The test pager is its own data source and listeners and
 * writes down indicator steps, swipe directions and tab switches, so scrolling the container view
 * leaves a trace to compare. The start page travels through static state of the results view
 * model, which must be set before the pager is shown. Animated jumps and rotation finish on the
 * main queue, so those tests drain it before their final checks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResultsTabLayout/ChildViewController.h"
#include "search_ui/SearchResultsTabLayout/IndicatorInfoProvider.h"
#include "search_ui/SearchResultsTabLayout/TabViewProgressDelegate.h"
#include "tests/search_ui/SearchKitFixture.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::ChildViewController;
using searchkit::SwipeDirection;
using Indicator = searchkit::ChildViewController::IndicatorData;

// A page that counts what it heard of its appearance.
class Page : public ui::ViewController, public searchkit::IndicatorInfoProvider {
 public:
  explicit Page(int number) : number(number) {}
  searchkit::IndicatorInfo indicatorInfo(ChildViewController&) override {
    return {std::to_string(number), std::to_string(number)};
  }
  // The counters run for the whole life of the page. clearRecords leaves them alone, so they
  // include what happened while the pager was first shown.
  void viewWillAppear(bool) override { ++willAppear; }
  void viewDidAppear(bool) override { ++didAppear; }
  void viewDidDisappear(bool) override { ++didDisappear; }

  int number;
  int willAppear = 0;
  int didAppear = 0;
  int didDisappear = 0;
};

// A pager that is its own data source and listeners, as the results screen is.
class RecordingPager : public ChildViewController,
                       public searchkit::TabViewProgressDelegate,
                       public searchkit::TabBarSwitchDelegate {
 public:
  explicit RecordingPager(int pageCount) { setPages(pageCount); }
  // Replaces the pages with new objects and tells the pager nothing. The pager keeps its old
  // controllers until it asks viewControllersFor again, which the reload tests rely on.
  void setPages(int pageCount) {
    pages.clear();
    for (int i = 0; i < pageCount; ++i) pages.push_back(std::make_shared<Page>(i));
  }
  std::vector<std::shared_ptr<ui::ViewController>> viewControllersFor(ChildViewController&) override {
    return {pages.begin(), pages.end()};
  }
  void updateIndicator(ChildViewController&, int, int) override {}
  // The direction is read during the callback, so indicators and directions stay parallel: entry n
  // of one belongs to entry n of the other.
  void updateIndicator(ChildViewController&, int fromIndex, int toIndex, double progress, bool) override {
    indicators.push_back({fromIndex, toIndex, progress});
    directions.push_back(swipeDirection());
  }
  void tabBarSwitched(int newIndex) override { switches.push_back(newIndex); }
  // As the results screen does: the pages are laid out for the current page before it shows.
  void viewWillAppear(bool animated) override {
    ChildViewController::viewWillAppear(animated);
    reloadPagerTabStripView();
  }

  std::vector<std::shared_ptr<Page>> pages;
  std::vector<Indicator> indicators;
  std::vector<SwipeDirection> directions;
  std::vector<int> switches;
};

class PagerContainerTest : public SearchKitFixture {
 protected:
  // The view model's state is static and outlives a test, so it is reset on both sides. A start
  // page or an altered flag left behind would change the next pager.
  PagerContainerTest() { searchkit::SearchResultsViewModel::reset(); }
  ~PagerContainerTest() override { searchkit::SearchResultsViewModel::reset(); }

  // The start page is stored before the pager is built and shown, because the pager takes its
  // first page from there. The listeners are connected before showing too, and what they heard
  // meanwhile is cleared at the end.
  void show(int pageCount, int startPage = 0) {
    searchkit::SearchResultsViewModel::selectedServiceIndex = startPage;
    pager = std::make_shared<RecordingPager>(pageCount);
    pager->datasource = pager;
    pager->delegate = pager;
    pager->tabSwitchDelegate = pager;
    window = showInKeyWindow(pager);
    clearRecords();
  }
  void clearRecords() {
    pager->switches.clear();
    pager->indicators.clear();
    pager->directions.clear();
  }
  double width() const { return pager->containerView->bounds().width(); }
  double offset() const { return pager->containerView->contentOffset().x; }
  // The numbers of the attached pages in child order. The static cast requires that the pager has
  // no children but Page objects.
  std::vector<int> attached() const {
    std::vector<int> numbers;
    for (const auto& child : pager->children()) numbers.push_back(std::static_pointer_cast<Page>(child)->number);
    return numbers;
  }

  std::shared_ptr<RecordingPager> pager;
  std::shared_ptr<ui::Window> window;
};

// The page is the offset in widths plus a half, rounded down. 1.25 gives 1.75 and so page 1, and
// -0.75 gives -0.25 and so page -1: the result is not limited to pages that exist.
TEST_F(PagerContainerTest, VirtualPagesRoundAtHalfAPage) {
  show(3);
  const double w = width();
  const struct {
    double x;
    int page;
  } cases[] = {{0, 0}, {0.25 * w, 0}, {0.5 * w, 1}, {1.25 * w, 1}, {1.5 * w, 2}, {-0.25 * w, 0}, {-0.75 * w, -1}};
  for (const auto& c : cases) EXPECT_EQ(pager->virtualPageFor(c.x), c.page) << c.x / w;

  // With a width of 0 there is nothing to divide by, so both answers must be 0 instead of a
  // division's result.
  pager->containerView->setFrame({0, 0, 0, 100});
  EXPECT_EQ(pager->virtualPageFor(250), 0) << "a container without width";
  EXPECT_EQ(pager->scrollPercentage(), 0);
}

TEST_F(PagerContainerTest, ASwipeSwitchesAtOneAndAHalfWidthsBothWays) {
  show(5, 1);
  EXPECT_EQ(pager->currentIndex, 1);
  const double w = width();
  // The pager starts at 1.0 widths. At 1.5 page 2 becomes current, and going back to 1.375 makes
  // it page 1 again, hence the switches 2 and then 1.
  pager->containerView->drag({{1.25 * w, 0}, {1.5 * w, 0}, {1.375 * w, 0}});
  EXPECT_EQ(pager->switches, (std::vector<int>{2, 1}));
  ASSERT_GE(pager->indicators.size(), 3U);
  // Forwards: a quarter, then half way; backwards again: past the middle of page 1.
  EXPECT_EQ(pager->indicators[0], (Indicator{2, 1, 0.75}));
  // Right means that the offset grows. Progress is then what is left of the page, 1 - 0.25 = 0.75,
  // while on the way back it is the fraction itself, 0.375.
  EXPECT_EQ(pager->directions[0], SwipeDirection::right);
  EXPECT_EQ(pager->indicators[1], (Indicator{2, 1, 0.5}));
  EXPECT_EQ(pager->indicators[2], (Indicator{1, 2, 0.375}));
  EXPECT_EQ(pager->directions[2], SwipeDirection::left);
  // Let go: the page settles on page 1.
  EXPECT_EQ(offset(), w);
  EXPECT_EQ(pager->currentIndex, 1);
}

TEST_F(PagerContainerTest, AtMostTwoPagesAreAttachedAndTheyAppear) {
  show(5, 1);
  EXPECT_EQ(attached(), (std::vector<int>{1}));
  const double w = width();
  // At 1.5 widths pages 1 and 2 are both partly in view, so both are attached. At exactly 2 widths
  // page 1 is out of view and has to be detached.
  pager->containerView->setContentOffset({1.5 * w, 0});
  EXPECT_EQ(attached(), (std::vector<int>{1, 2}));
  EXPECT_EQ(pager->pages[2]->didAppear, 1);
  pager->containerView->setContentOffset({2 * w, 0});
  EXPECT_EQ(attached(), (std::vector<int>{2}));
  EXPECT_EQ(pager->pages[1]->didDisappear, 1);
  EXPECT_EQ(pager->pages[0]->willAppear, 0) << "a page never in view is never attached";
}

// The virtual page goes to -1 while the current index stays at 0, so the switch listener must hear
// nothing even though the indicator goes on reporting.
TEST_F(PagerContainerTest, OverScrollingBeforeTheFirstPageKeepsPageZero) {
  show(3);
  const double w = width();
  pager->containerView->setContentOffset({-0.75 * w, 0});
  EXPECT_EQ(pager->virtualPageFor(offset()), -1);
  EXPECT_TRUE(pager->switches.empty());
  EXPECT_EQ(pager->currentIndex, 0);
  EXPECT_EQ(pager->directions.back(), SwipeDirection::left);
  EXPECT_EQ(pager->indicators.back(), (Indicator{0, 1, -0.75}));
  // Coming back: the indicator stands part of the way to a tab before the first.
  pager->containerView->setContentOffset({-0.625 * w, 0});
  EXPECT_EQ(pager->directions.back(), SwipeDirection::right);
  EXPECT_EQ(pager->indicators.back(), (Indicator{0, -1, 0.625}));
  EXPECT_TRUE(pager->switches.empty());
}

TEST_F(PagerContainerTest, AJumpWithoutAnimationSwitchesOnceAndLandsOnTheTab) {
  show(5);
  pager->moveToViewController(3, false);
  EXPECT_EQ(pager->switches, (std::vector<int>{3}));
  ASSERT_EQ(pager->indicators.size(), 1U);
  EXPECT_EQ(pager->directions[0], SwipeDirection::right);
  EXPECT_EQ(pager->virtualPageFor(offset()), 3);
  // The landing at 3 widths counts as a move to the right with a fraction of 0, so progress is 1 -
  // 0 = 1 towards tab 3.
  EXPECT_EQ(pager->indicators[0], (Indicator{4, 3, 1}));
  EXPECT_EQ(attached(), (std::vector<int>{3}));
  EXPECT_TRUE(pager->view()->isUserInteractionEnabled());
}

// Going from page 0 to page 4, the pager swaps pages 0 and 3 in a temporary list. The scroll then
// covers one width, from place 3 to place 4, and still seems to leave page 0.
TEST_F(PagerContainerTest, AnAnimatedJumpScrollsOnePageAndBlocksTouchesUntilItEnds) {
  show(5);
  pager->moveToViewController(4, true);
  ASSERT_TRUE(pager->ChildViewControllersForScrolling);
  const auto& shown = *pager->ChildViewControllersForScrolling;
  EXPECT_EQ(shown[3], pager->pages[0]) << "page 0 stands at page 3's place";
  EXPECT_EQ(shown[0], pager->pages[3]);
  EXPECT_FALSE(pager->view()->isUserInteractionEnabled());
  // The offset already reads as the target while the animation is pending, so it cannot tell
  // whether the jump has ended. The temporary list and the blocked touches can.
  EXPECT_EQ(offset(), 4 * width());

  drainMain();
  EXPECT_FALSE(pager->ChildViewControllersForScrolling);
  EXPECT_TRUE(pager->view()->isUserInteractionEnabled());
  EXPECT_EQ(pager->currentIndex, 4);
  EXPECT_EQ(pager->switches.back(), 4);
  EXPECT_EQ(attached(), (std::vector<int>{4}));
}

// Index 4 does not exist among two pages, so the current index falls back to the last one, 1, and
// the offset follows to one width.
TEST_F(PagerContainerTest, AReloadWithFewerPagesOpensTheLastPage) {
  show(5, 4);
  EXPECT_EQ(pager->currentIndex, 4);
  pager->setPages(2);
  pager->reloadViewControllers();
  pager->reloadPagerTabStripView();
  EXPECT_EQ(pager->currentIndex, 1);
  EXPECT_EQ(offset(), width());
  EXPECT_EQ(attached(), (std::vector<int>{1}));
}

TEST_F(PagerContainerTest, AChangedServiceOrderRebuildsThePagesOnTheNextReload) {
  show(3);
  const auto firstPage = pager->pages[0];
  // New pages in the data source are not enough: without the altered flag a reload keeps the three
  // old controllers. With the flag set, the reload fetches the new ones, clears the flag and
  // detaches the old page.
  pager->setPages(2);
  pager->reloadPagerTabStripView();
  EXPECT_EQ(pager->viewControllers.size(), 3U) << "the order did not change";

  searchkit::SearchResultsViewModel::isViewControllersAltered = true;
  pager->reloadPagerTabStripView();
  EXPECT_FALSE(searchkit::SearchResultsViewModel::isViewControllersAltered);
  ASSERT_EQ(pager->viewControllers.size(), 2U);
  EXPECT_NE(pager->viewControllers[0], firstPage);
  EXPECT_EQ(attached(), (std::vector<int>{0}));
  EXPECT_FALSE(firstPage->parent());
}

// The offset is kept in pages and not in points: page 2 stands at 2 * 844 = 1688 after the width
// has changed.
TEST_F(PagerContainerTest, ARotationKeepsThePage) {
  show(4, 2);
  window->transition({844, 390});
  drainMain();
  EXPECT_EQ(pager->currentIndex, 2);
  EXPECT_EQ(width(), 844);
  EXPECT_EQ(offset(), 2 * 844);
  EXPECT_FALSE(pager->isViewRotating);
}

TEST_F(PagerContainerTest, NoPagesIsNoErrorAndSwitchesNothing) {
  // The stored start page 3 has no page to match, so the index has to end at 0.
  show(0, 3);
  EXPECT_TRUE(pager->viewControllers.empty());
  EXPECT_EQ(pager->currentIndex, 0);
  pager->containerView->setContentOffset({100, 0});
  EXPECT_TRUE(pager->switches.empty());
  EXPECT_TRUE(pager->indicators.empty());
}

// The pager is its own data source, delegate and switch listener. A strong reference in one of
// these would be a cycle, and the weak pointer would not expire after the window and the fixture
// let go.
TEST_F(PagerContainerTest, ThePagerHoldsItsListenersWeakly) {
  show(2);
  std::weak_ptr<RecordingPager> gone = pager;
  window->setRootViewController(nullptr);
  window.reset();
  pager.reset();
  drainMain();
  EXPECT_TRUE(gone.expired());
}

}  // namespace
}  // namespace searchkittest
