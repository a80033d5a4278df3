#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "localkelo/search/CorpusRecords.h"
#include "localkelo/search/SearchCorpus.h"
#include "localkelo/search/SearchScript.h"
#include "localkelo/search/SearchService.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/StoryboardRegistry.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/Window.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Models/ViewModel/ServiceResultViewModel.h"
#include "search_ui/SearchKitBuildType.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/SearchQueryViewController.h"
#include "search_ui/SearchResults/ResultVCSearchBar.h"
#include "search_ui/SearchResults/SearchResultsErrorMessage.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResultsTabLayout/CollecitonView/KSCollectionResultPageVC.h"
#include "search_ui/SearchResultsTabLayout/CollecitonView/PagerScrollGeometry.h"
#include "search_ui/SearchResultsTabLayout/CollecitonView/ResultVCCollectionViewCell.h"
#include "search_ui/SearchResultsTabLayout/PageView/KSPageVCContainer.h"
#include "search_ui/SearchResultsTabLayout/PagerTabs.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"
#include "search_ui/UserPrefManager.h"
#include "tests/search_ui/ResultsTableFixture.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::PagerScrollGeometry;
using searchkit::PagerTabs;
using searchkit::TableViewController;
using State = searchkit::SearchResultsViewModel;
using Indicator = PagerScrollGeometry::IndicatorData;

std::shared_ptr<TableViewController> tab(std::optional<std::string> service) {
  return std::make_shared<TableViewController>(ui::TableViewStyle::grouped,
                                               searchkit::IndicatorInfo{service.value_or("?"), service});
}

std::vector<std::string> servicesOf(const std::vector<std::shared_ptr<TableViewController>>& tables) {
  std::vector<std::string> services;
  for (const auto& table : tables) services.push_back(table->itemInfo.serviceName.value_or("-"));
  return services;
}

TEST(PagerTabOrder, FollowsTheUsersListDroppingWhatItDoesNotName) {
  const std::vector<std::shared_ptr<TableViewController>> tables = {tab("all"), tab("tribo"), tab(std::nullopt),
                                                                    tab("jabbro")};
  struct Case {
    std::optional<std::vector<std::string>> order;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {std::nullopt, {"all", "tribo", "-", "jabbro"}},
      {std::vector<std::string>{}, {}},
      {std::vector<std::string>{"jabbro", "salix", "all"}, {"jabbro", "all"}},
      {std::vector<std::string>{"Tribo", ""}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(servicesOf(PagerTabs::inUserOrder(tables, c.order)), c.expected);
}

TEST(PagerTabWidths, OverflowKeepsOwnWidthsAndFitStretchesTheNarrowOnes) {
  struct Case {
    std::vector<double> minimum;
    PagerTabs::Metrics metrics;
    std::vector<double> expected;
  };
  const std::vector<Case> cases = {
      {{}, {300, 0, 2, 2}, {}},
      {{200, 150}, {300, 0, 2, 2}, {200, 150}},
      {{100, 100, 100}, {300, 10, 2, 2}, {100, 100, 100}},
      {{50, 50, 50}, {300, 0, 2, 2}, {100, 100, 100}},
      // The wide tab keeps its width; the others share what is left after the insets.
      {{200, 40, 40}, {300, 0, 2, 2}, {200, 48, 48}},
      {{150, 20, 20, 20}, {390, 10, 0, 0}, {150, 70, 70, 70}},
  };
  for (const auto& c : cases) {
    const auto widths = PagerTabs::widths(c.minimum, c.metrics, [&](double suggested) {
      return PagerTabs::stretchedCellWidth(c.minimum, suggested, 0, c.metrics);
    });
    EXPECT_EQ(widths, c.expected) << c.minimum.size() << " tabs in " << c.metrics.viewWidth;
  }
}

// With every tab wide there is no narrow one left to share the rest among.
TEST(PagerTabWidths, NoNarrowTabLeftGivesTheSuggestion) {
  const PagerTabs::Metrics metrics{300, 0, 2, 2};
  EXPECT_EQ(PagerTabs::stretchedCellWidth({120, 130}, 100, 0, metrics), 100);
  EXPECT_EQ(PagerTabs::stretchedCellWidth({120, 130}, 100, 2, metrics), 100);
  EXPECT_EQ(PagerTabs::stretchedCellWidth({}, 100, 0, metrics), 100);
}

TEST(PagerScroll, VirtualPageAndPage) {
  const std::vector<std::pair<double, int>> cases = {{0, 0},     {49, 0},  {50, 1},   {149.9, 1}, {-1, 0},
                                                     {-50, 0},   {-51, -1}, {250, 3},  {-150, -1}};
  for (const auto& [offset, virtualPage] : cases) {
    const PagerScrollGeometry geometry{offset, 0, 100, 3};
    EXPECT_EQ(geometry.virtualPage(), virtualPage) << offset;
  }
  EXPECT_EQ(PagerScrollGeometry::pageFor(-1, 3), 0);
  EXPECT_EQ(PagerScrollGeometry::pageFor(1, 3), 1);
  EXPECT_EQ(PagerScrollGeometry::pageFor(3, 3), 2);
}

TEST(PagerScroll, PercentageForwardBackwardAndUnchanged) {
  struct Case {
    double offset;
    double last;
    double expected;
  };
  const std::vector<Case> cases = {
      {150, 100, 0.5}, {200, 100, 1},  {225, 200, 0.25}, {150, 200, 0.5},
      {100, 100, 1},   {-30, 0, 0.3},  {330, 400, 0.7},  {0, 0, 1},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ((PagerScrollGeometry{c.offset, c.last, 100, 3}.scrollPercentage()), c.expected)
        << c.offset << " after " << c.last;
  }
}

TEST(PagerScroll, IndicatorBetweenTabsAndPastEitherEnd) {
  struct Case {
    double offset;
    double last;
    int current;
    Indicator expected;
  };
  const std::vector<Case> cases = {
      {130, 100, 1, {1, 2, 0.3}},    // forward, less than half way
      {180, 100, 2, {1, 2, 0.8}},    // forward, past half way
      {170, 200, 2, {2, 1, 0.3}},    // backward, less than half way
      {120, 200, 1, {2, 1, 0.8}},    // backward, past half way
      {250, 200, 2, {2, 3, 0.5}},    // forward past the last page
      {-60, 0, 0, {0, -1, 0.6}},     // backward past the first page
      {100, 100, 1, {2, 1, 1}},      // unchanged: backward
  };
  for (const auto& c : cases) {
    const PagerScrollGeometry geometry{c.offset, c.last, 100, 3};
    const auto data = geometry.progressiveIndicatorData(geometry.virtualPage(), c.current);
    EXPECT_EQ(data.fromIndex, c.expected.fromIndex) << c.offset;
    EXPECT_EQ(data.toIndex, c.expected.toIndex) << c.offset;
    EXPECT_NEAR(data.progressPercentage, c.expected.progressPercentage, 1e-9) << c.offset;
  }
}

TEST(PagerScroll, NothingIsDividedBeforeTheFirstLayout) {
  const PagerScrollGeometry geometry{120, 0, 0, 3};
  EXPECT_FALSE(geometry.hasWidth());
  EXPECT_EQ(geometry.virtualPage(), 0);
  EXPECT_EQ(geometry.scrollPercentage(), 0);
  EXPECT_EQ(PagerScrollGeometry::offsetForChild(2, 400, 380), 810);
}

// The two pagers on the device's window, searching the local search server as account 1001 whose
// list is All, documents, staffa, website, tribo, helpa, jabbro.
class ResultsPagers : public ResultsTableFixture {
 protected:
  ResultsPagers() {
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    State::firstTimeSearch = true;
  }
  ~ResultsPagers() override { ui::StoryboardRegistry::shared().reset(); }

  static std::shared_ptr<searchkit::KSCollectionResultPageVC> collectionPager() {
    ui::StoryboardRegistry::shared().registerScene(kStoryboard, "KSCollectionResultPageVC", [](const ui::Storyboard&) {
      return std::make_shared<searchkit::KSCollectionResultPageVC>();
    });
    const auto storyboard = ui::Storyboard::named(kStoryboard);
    return storyboard ? storyboard->instantiate<searchkit::KSCollectionResultPageVC>("KSCollectionResultPageVC")
                      : nullptr;
  }

  // Pushed without animation; waits until its search, if it starts one, has had its reply.
  void show(const std::shared_ptr<ui::ViewController>& pager) {
    navigation->pushViewController(pager, false);
    EXPECT_TRUE(waitUntilIdle());
  }
  void settle() {
    EXPECT_TRUE(pumpUntil([] { return !State::firstTimeSearch; }));
    EXPECT_TRUE(waitUntilIdle());
  }

  static constexpr const char* kStoryboard = "PagerTests";
  std::shared_ptr<ui::ViewController> host = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::NavigationController> navigation = ui::NavigationController::withRootViewController(host);
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
};

// A page cell shows exactly the table it was last given, also when another cell showed that
// table meanwhile; giving it none changes nothing on screen.
TEST_F(ResultsPagers, APageCellShowsTheTableItWasGivenAfterReuse) {
  using searchkit::ResultVCCollectionViewCell;
  const auto first =
      std::make_shared<ResultVCCollectionViewCell>(ResultVCCollectionViewCell::kReuseIdentifier);
  const auto second =
      std::make_shared<ResultVCCollectionViewCell>(ResultVCCollectionViewCell::kReuseIdentifier);
  first->setFrame({0, 0, 375, 600});
  second->setFrame({375, 0, 375, 600});
  const auto tribo = tab("tribo");
  const auto helpa = tab("helpa");
  const auto holds = [](const ui::View& cell, const TableViewController& table) {
    return table.viewIfLoaded() && table.viewIfLoaded()->superview().get() == &cell;
  };

  first->setTableViewController(tribo);
  EXPECT_TRUE(holds(*first, *tribo));
  EXPECT_EQ(tribo->view()->frame(), ui::Rect(0, 0, 375, 600)) << "over the whole cell";
  first->prepareForReuse();
  EXPECT_FALSE(holds(*first, *tribo)) << "a reused cell lets its table go";
  first->setTableViewController(tribo);
  // The collection hands tribo's table to the second cell, then reuses the first for it again.
  second->setTableViewController(tribo);
  first->prepareForReuse();
  first->setTableViewController(tribo);
  EXPECT_TRUE(holds(*first, *tribo));
  second->prepareForReuse();
  second->setTableViewController(helpa);
  EXPECT_TRUE(holds(*second, *helpa));
  EXPECT_TRUE(holds(*first, *tribo)) << "reusing the second cell leaves the first alone";

  first->setTableViewController(nullptr);
  EXPECT_TRUE(holds(*first, *tribo));
}

TEST_F(ResultsPagers, PageViewPagerComesFromItsStoryboardWithItsPageScene) {
  State::selectedServiceIndex = 4;
  const auto pager = searchkit::KSPageVCContainer::vcInstanceFromStoryboard();
  ASSERT_TRUE(pager);
  show(pager);
  settle();
  ASSERT_TRUE(pager->pageViewController);
  EXPECT_EQ(pager->pageViewController->storyboardIdentifier(), "KSPageVC");
  EXPECT_EQ(servicesOf(pager->viewControllers()),
            (std::vector<std::string>{"all", "documents", "staffa", "website", "tribo", "helpa", "jabbro"}));
  // Shown first at its stored tab.
  EXPECT_EQ(pager->currentIndex, 4);
  const auto sent = searches();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].at("search_type"), "tribo");
  EXPECT_EQ(sent[0].at("services_list"), "tribo");
  EXPECT_EQ(sent[0].at("start"), "0");
  EXPECT_EQ(sent[0].at("no_of_results"), "25");
  EXPECT_EQ(sent[0].at("is_scroll"), "false");
  ASSERT_TRUE(section("tribo"));
  EXPECT_EQ(section("tribo")->rowCount(), 25u);
  EXPECT_TRUE(section("tribo")->hasMoreResults());
  EXPECT_TRUE(State::serviceSearchStatus.contains("tribo"));
}

// On "all" neither pager sends filters, and the request names the user's services without "all".
TEST_F(ResultsPagers, AllTabSendsNoFiltersAndTheUsersServices) {
  for (const bool collection : {false, true}) {
    State::reset();
    dispatch(kTopic);
    State::firstTimeSearch = true;
    std::shared_ptr<ui::ViewController> pager;
    if (collection) {
      pager = collectionPager();
    } else {
      pager = searchkit::KSPageVCContainer::vcInstanceFromStoryboard();
    }
    show(pager);
    settle();
    // The page's own table may also ask for its first batch of three as it draws its placeholders.
    decltype(searches()) sent;
    for (const auto& one : searches()) {
      if (one.at("services_list") != "documents,staffa,website") sent.push_back(one);
    }
    ASSERT_EQ(sent.size(), collection ? 2u : 1u) << collection;
    EXPECT_EQ(sent.back().at("search_type"), "all") << collection;
    EXPECT_EQ(sent.back().at("services_list"), "documents,staffa,website,tribo,helpa,jabbro") << collection;
    EXPECT_FALSE(sent.back().contains("filters")) << collection;
    navigation->popViewController(false);
    EXPECT_TRUE(waitUntilIdle());
  }
}

// A full page of 25 has more; 24 is all there is; a service with nothing found stores nothing.
TEST_F(ResultsPagers, RepliesAreStoredPerPortalWithTheMoreFlag) {
  kelo.searchService().corpus().setService(std::to_string(kUser), "jabbro",
                                           localkelo::CorpusRecords::forService("jabbro", kTopic, {}, 24));
  const auto pager = collectionPager();
  ASSERT_TRUE(pager);
  show(pager);
  settle();
  ASSERT_TRUE(section("jabbro"));
  EXPECT_EQ(section("jabbro")->rowCount(), 24u);
  EXPECT_FALSE(section("jabbro")->hasMoreResults());
  ASSERT_TRUE(section("tribo"));
  EXPECT_TRUE(section("tribo")->hasMoreResults());
  EXPECT_FALSE(State::serviceMultiPortalSections.contains("website"));
  EXPECT_TRUE(State::serviceSearchStatus.contains("all"));
}

// The collection pager searches the stored tab, not the first page its container starts on;
// nothing found stores nothing and still ends the first search.
TEST_F(ResultsPagers, CollectionSearchesTheStoredTabAndStoresNothingForNothingFound) {
  State::selectedServiceIndex = 3;
  const auto pager = collectionPager();
  show(pager);
  settle();
  EXPECT_EQ(pager->currentIndex, 3);
  ASSERT_EQ(searches().size(), 1u);
  EXPECT_EQ(searches()[0].at("search_type"), "website");
  EXPECT_EQ(searches()[0].at("services_list"), "website");
  EXPECT_FALSE(State::serviceMultiPortalSections.contains("website"));
}

TEST_F(ResultsPagers, FailedSearchShowsTheErrorAndSearchesAgainOnTheNextAppearance) {
  State::selectedServiceIndex = 4;
  kelo.searchService().searchScript().failNext(503);
  const auto pager = searchkit::KSPageVCContainer::vcInstanceFromStoryboard();
  show(pager);
  const auto tribo = pager->viewControllers()[4];
  EXPECT_TRUE(pumpUntil([&] {
    return std::dynamic_pointer_cast<searchkit::SearchResultsErrorMessage>(tribo->tableView()->backgroundView()) !=
           nullptr;
  }));
  EXPECT_TRUE(State::firstTimeSearch);
  EXPECT_EQ(tribo->tableView()->separatorStyle(), ui::TableViewSeparatorStyle::none);
  EXPECT_TRUE(State::serviceMultiPortalSections.empty());
  navigation->popViewController(false);
  EXPECT_TRUE(waitUntilIdle());
  show(pager);
  settle();
  EXPECT_EQ(searches().size(), 2u);
  EXPECT_TRUE(section("tribo"));
}

// A completed swipe selects the tab and searches it unless its stored entry is present and empty;
// on "all" the request names the services still to search.
TEST_F(ResultsPagers, PageViewTabSwitchSearchesWhatIsNotKnownEmpty) {
  State::firstTimeSearch = false;
  const auto pager = searchkit::KSPageVCContainer::vcInstanceFromStoryboard();
  show(pager);
  ASSERT_TRUE(searches().empty());
  State::serviceMultiPortalSections["helpa"];  // searched, nothing found
  struct Case {
    int tab;
    std::optional<std::string> services;
  };
  const std::vector<Case> cases = {
      {5, std::nullopt},
      {6, "jabbro"},
      {0, "documents,staffa,website,tribo,jabbro"},
  };
  for (const auto& c : cases) {
    const auto before = searches().size();
    pager->tabBarSwitched(c.tab);
    EXPECT_TRUE(pumpUntil([&] { return !pager->viewControllers()[static_cast<std::size_t>(c.tab)]->inCrementalSearchInProgress; }));
    EXPECT_TRUE(waitUntilIdle());
    EXPECT_EQ(State::selectedServiceIndex, c.tab);
    EXPECT_EQ(State::selectedServiceName, servicesOf(pager->viewControllers())[static_cast<std::size_t>(c.tab)]);
    const auto sent = searches();
    if (!c.services) {
      EXPECT_EQ(sent.size(), before) << c.tab;
      continue;
    }
    ASSERT_EQ(sent.size(), before + 1) << c.tab;
    EXPECT_EQ(sent.back().at("services_list"), *c.services) << c.tab;
  }
}

TEST_F(ResultsPagers, PageViewNeighboursEndAtTheFirstAndLastTab) {
  State::firstTimeSearch = false;
  const auto pager = searchkit::KSPageVCContainer::vcInstanceFromStoryboard();
  show(pager);
  const auto& pages = pager->viewControllers();
  auto& pageView = *pager->pageViewController;
  EXPECT_EQ(pager->viewControllerBefore(pageView, pages.front()), nullptr);
  EXPECT_EQ(pager->viewControllerAfter(pageView, pages.back()), nullptr);
  EXPECT_EQ(pager->viewControllerAfter(pageView, pages[0]), pages[1]);
  EXPECT_EQ(pager->viewControllerBefore(pageView, pages[3]), pages[2]);
  EXPECT_EQ(pager->viewControllerAtIndex(7), nullptr);
  // A swipe to a page more than one away leaves the selection bar until it completes.
  pager->currentIndex = 1;
  pager->willTransitionTo(pageView, {pages[4]});
  pager->tabBarView->selectedIndex = 1;
  pager->didScroll(*pageView.scrollView());
  EXPECT_EQ(pager->tabBarView->selectedIndex, 1);
  pager->didFinishAnimating(pageView, true, {pages[1]}, true);
  EXPECT_EQ(pager->currentIndex, 4);
  EXPECT_EQ(State::selectedServiceIndex, 4);
}

// The collection pager's tab tap moves the pages and the strip but searches nothing; tapping the
// current tab only records it.
TEST_F(ResultsPagers, CollectionTabTapMovesWithoutSearching) {
  State::firstTimeSearch = false;
  const auto pager = collectionPager();
  show(pager);
  pager->containerView->setFrame({0, 109, 400, 500});
  pager->view()->setFrame({0, 0, 400, 609});
  pager->didSelectItem(*pager->tabBarView, ui::IndexPath::forItem(0, 0));
  EXPECT_TRUE(waitUntilIdle());
  EXPECT_FALSE(pager->shouldUpadateTabbar);
  EXPECT_EQ(pager->containerView->contentOffset().x, 0);
  pager->didSelectItem(*pager->tabBarView, ui::IndexPath::forItem(2, 0));
  EXPECT_TRUE(waitUntilIdle());
  EXPECT_EQ(pager->currentIndex, 2);
  EXPECT_EQ(State::selectedServiceIndex, 2);
  EXPECT_EQ(pager->containerView->contentOffset().x, 800);
  EXPECT_EQ(pager->tabBarView->selectedIndex, 2);
  EXPECT_TRUE(searches().empty());
}

// Over-scrolling past either end keeps the strip on a real tab; before the first layout nothing
// moves.
TEST_F(ResultsPagers, CollectionScrollFollowsThePagesWithinTheTabs) {
  State::firstTimeSearch = false;
  const auto pager = collectionPager();
  show(pager);
  pager->containerView->setFrame({0, 109, 0, 500});
  pager->currentIndex = 3;
  pager->willBeginDragging(*pager->containerView);
  pager->containerView->setContentOffset({120, 0});
  pager->didScroll(*pager->containerView);
  EXPECT_EQ(pager->currentIndex, 3);

  pager->containerView->setFrame({0, 109, 400, 500});
  pager->currentIndex = 0;
  pager->containerView->setContentOffset({0, 0});
  pager->willBeginDragging(*pager->containerView);
  pager->containerView->setContentOffset({-300, 0});
  pager->didScroll(*pager->containerView);
  EXPECT_EQ(pager->currentIndex, 0);
  EXPECT_EQ(pager->tabBarView->selectedIndex, 0);

  pager->containerView->setContentOffset({6 * 400, 0});
  pager->willBeginDragging(*pager->containerView);
  pager->containerView->setContentOffset({6 * 400 + 300, 0});
  pager->didScroll(*pager->containerView);
  EXPECT_EQ(pager->currentIndex, 6);
  EXPECT_EQ(pager->tabBarView->selectedIndex, 6);
  EXPECT_EQ(State::selectedServiceName, "jabbro");

  // The strip keeps its selection on a real tab whatever index it is handed.
  pager->tabBarView->moveTo(7, false, searchkit::SwipeDirection::none, searchkit::PagerScroll::no);
  EXPECT_EQ(pager->tabBarView->selectedIndex, 6);
  pager->tabBarView->moveTo(-1, false, searchkit::SwipeDirection::none, searchkit::PagerScroll::no);
  EXPECT_EQ(pager->tabBarView->selectedIndex, 0);
}

// A size change keeps the page that was showing when it began.
TEST_F(ResultsPagers, CollectionRotationRestoresThePage) {
  State::firstTimeSearch = false;
  const auto pager = collectionPager();
  show(pager);
  pager->containerView->setFrame({0, 109, 400, 500});
  pager->containerView->setContentOffset({3 * 400, 0});
  pager->lastContentOffset = 3 * 400;
  pager->updateContent();
  ASSERT_EQ(pager->currentIndex, 3);
  const auto coordinator = std::make_shared<ui::TransitionCoordinator>();
  pager->viewWillTransition({700, 400}, coordinator);
  EXPECT_TRUE(pager->isViewRotating);
  // The new layout scrolls the page back into view; a scroll on the way passed another page.
  pager->containerView->setFrame({0, 109, 700, 300});
  pager->containerView->setContentOffset({3 * 700, 0});
  pager->currentIndex = 5;
  coordinator->finish(false);
  EXPECT_TRUE(waitUntilIdle());
  EXPECT_FALSE(pager->isViewRotating);
  EXPECT_EQ(pager->currentIndex, 3);
  EXPECT_EQ(pager->preCurrentIndex, 3);
}

// A stored tab index without a tab (a restore may leave the tab count) searches nothing, shows no
// indicator and moves nothing; the tabs keep working.
TEST_F(ResultsPagers, AnIndexWithoutATabIndexesNothing) {
  State::selectedServiceIndex = 7;
  const auto pager = searchkit::KSPageVCContainer::vcInstanceFromStoryboard();
  show(pager);
  EXPECT_TRUE(waitUntilIdle());
  EXPECT_TRUE(searches().empty());
  EXPECT_EQ(pager->activityLoadingView, nullptr);
  EXPECT_TRUE(State::firstTimeSearch);
  pager->tabBarSwitched(7);
  EXPECT_EQ(State::selectedServiceIndex, 7);
  pager->currentIndex = 4;
  pager->searchAndLoadData(kTopic);
  settle();
  EXPECT_EQ(searches().size(), 1u);
}

// Touching the search bar hands the query and the tab to a new query screen on the host's stack.
TEST_F(ResultsPagers, SearchBarOpensTheQueryScreen) {
  State::firstTimeSearch = false;
  searchkit::KeloSearchKit::sharedInstance()->openSearchUI(host, nullptr);
  EXPECT_TRUE(waitUntilIdle());
  const auto pager = searchkit::KSPageVCContainer::vcInstanceFromStoryboard();
  show(pager);
  pager->currentIndex = 5;
  State::ResultVC::searchText = kTopic;
  State::ResultVC::KUID = 2002;
  pager->didBeginEditing(*pager->searchBar);
  EXPECT_TRUE(waitUntilIdle());
  EXPECT_EQ(State::selectedServiceIndex, 5);
  EXPECT_EQ(State::QueryVC::suggestionPageSearchText, kTopic);
  EXPECT_EQ(State::QueryVC::suggestionKUID, 2002);
  EXPECT_TRUE(std::dynamic_pointer_cast<searchkit::SearchQueryViewController>(navigation->topViewController()));
}

// A user id that is not a decimal number has no ordered services: no tabs, no search, no crash.
TEST_F(ResultsPagers, AUserIdThatIsNotANumberHasNoTabs) {
  waitUntilIdle();
  auto config = std::make_shared<searchkit::SearchKitConfig>();
  config->setAuthAdapter(std::make_shared<TokenAdapter>("10x1", tokenOf(kUser)));
  searchkit::KeloSearchKit::sharedInstance()->initialize(config, searchkit::SearchKitBuildType::unspecified);
  ASSERT_EQ(searchkit::KeloSearchKit::sharedInstance()->getCurrentUserKUID(), "10x1");
  State::firstTimeSearch = true;
  for (const bool collection : {false, true}) {
    std::shared_ptr<searchkit::ResultsPagerScreen> pager;
    if (collection) {
      pager = collectionPager();
    } else {
      pager = searchkit::KSPageVCContainer::vcInstanceFromStoryboard();
    }
    show(pager);
    EXPECT_TRUE(pager->viewControllers().empty());
    pager->searchAndLoadData(kTopic);
    pager->tabBarSwitched(0);
    EXPECT_TRUE(waitUntilIdle());
    navigation->popViewController(false);
    EXPECT_TRUE(waitUntilIdle());
  }
  EXPECT_TRUE(searches().empty());
}

}  // namespace
}  // namespace searchkittest
