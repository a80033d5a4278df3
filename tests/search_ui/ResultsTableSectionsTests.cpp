/*
 * Drives the table controller behind each search tab and checks its sections, rows, headers,
 * paging requests and what a tapped row opens. The fixture signs a user in, runs one search
 * against a local server and keeps the reply in seeded_. Tests store slices of that reply into
 * SearchResultsViewModel's static state, build a tab over it, then question the controller
 * directly or draw the table and tap it. Because the state outlives a test, the fixture resets it
 * at both ends, and loops over cases reset it themselves. Work the controller puts off shows up
 * after drainMain or waitUntilIdle.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "localkelo/accounts/AccountsService.h"
#include "localkelo/search/SearchSeedData.h"
#include "localkelo/search/SearchService.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/SplitViewController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "platform/web/BrowserViewController.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_client/Model/Search/Results/MultiPortalSearchResults.h"
#include "search_client/Model/Search/Results/SearchResults.h"
#include "search_client/Model/Search/Results/StaffaResult.h"
#include "search_client/Search/SearchAPI.h"
#include "search_client/Search/SearchError.h"
#include "search_client/Search/SearchQuery.h"
#include "search_client/Search/SearchRequestParams.h"
#include "search_client/Search/SearchResponse.h"
#include "search_ui/Callouts/BlastrCalloutViewController.h"
#include "search_ui/Callouts/BlastrDetailViewController.h"
#include "search_ui/Callouts/BlastrListViewCallout.h"
#include "search_ui/Callouts/ContactCalloutViewController.h"
#include "search_ui/Callouts/HelpaCalloutViewController.h"
#include "search_ui/Callouts/KSDocumentWebViewController.h"
#include "search_ui/Callouts/LorraCalloutViewController.h"
#include "search_ui/Callouts/StaffaCalloutViewController.h"
#include "search_ui/Callouts/TriboCalloutViewController.h"
#include "search_ui/Callouts/WebViewCalloutViewController.h"
#include "search_ui/Constants/SearchKitConstants.h"
#include "search_ui/DataStore/Portal.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Models/ViewModel/HelpaResultViewModel.h"
#include "search_ui/Models/ViewModel/LorraResultViewModel.h"
#include "search_ui/Models/ViewModel/RereverovResultViewModal.h"
#include "search_ui/Models/ViewModel/ResultViewModelUtil.h"
#include "search_ui/Models/ViewModel/ServiceResultViewModel.h"
#include "search_ui/Models/ViewModel/StaffaResultViewModel.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/SearchResults/EndOfResultsTableViewCell.h"
#include "search_ui/SearchResults/MultiPortalHeaderView.h"
#include "search_ui/SearchResults/MultiPortalResultViewModel.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"
#include "search_ui/SearchResults/SearchResultsViewController.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"
#include "search_ui/UserPrefManager.h"
#include "search_ui/Utils/StringExtensions.h"
#include "search_ui/Views/KSLabel.h"
#include "search_ui/Views/KSSnackBar.h"
#include "search_ui/Views/ResultsTableNibs.h"
#include "search_ui/Views/SearchResultsTableCells/SearchResultCell.h"
#include "search_ui/Views/SectionHeaders/ServiceHeaderCellIOS11.h"
#include "search_ui/Views/SectionHeaders/SinglePortalHeaderView.h"
#include "search_ui/Views/ShimmerCells/ShimmerCells.h"
#include "tests/search_ui/KitStoreFixture.h"
#include "tests/search_ui/LocalSearchHost.h"
#include "tests/support/LocalKeloFixture.h"
#include "tests/support/ShownView.h"

namespace searchkittest {
namespace {

using namespace searchkit;
namespace ui = platform::ui;
using State = SearchResultsViewModel;
using ui::IndexPath;

// The numeric form of the "1001" that the token and the adapter carry. The service order is saved
// under this number, so the two must name the same user.
constexpr std::int64_t kUser = 1001;
// Records the seeded reply holds per service (and per portal).
constexpr int kSeededRecords = 30;

// Result tables over sections stored from the local search server's seeded reply, shaped per
// case; the user orders the services as `kOrder`.
class ResultsTableTest : public testsupport::LocalKeloFixture {
 protected:
  // A service's place here is the tab index the View All tests expect: documents is 3, website is
  // 9, and a name not in the list ends up at 0. Changing the order changes those numbers and the
  // section order on the All tab.
  const std::vector<std::string> kOrder = {"all",   "quillos", "staffa",  "documents", "jabbro",
                                           "tribo", "buildr",  "chartr",  "vaulto",    "website"};

  // The order of steps matters: host and clean process state first, then services and token, then
  // the kit's initialisation, and the canned reply before the search that fetches it.
  ResultsTableTest() {
    installHostPointingAtLocalSearch(device.path());
    resetSearchProcessState();
    SearchKitConfig::setEnabledServices(localkelo::SearchSeedData::services());
    // The token expires 3,600,000 ms, one hour, after the fixture's own clock. User and token text
    // repeat in the adapter below and have to stay equal.
    kelo.accountsService().tokens().addAccessToken(
        {"1001", "table-token", clock->nowMilliseconds() + 3'600'000, SearchKitConfig::getRequiredOAuthScopes()});
    auto config = std::make_shared<SearchKitConfig>();
    config->setAuthAdapter(std::make_shared<TokenAdapter>("1001", "table-token"));
    KeloSearchKit::sharedInstance()->initialize(config, SearchKitBuildType::unspecified);
    registerResultsTableNibs();
    UserPrefManager::setOrderedServiceListForUser(kOrder, kUser);
    localkelo::Response reply;
    reply.body = localkelo::SearchSeedData::resultPage("budget", kSeededRecords);
    // The reply has to be in place before search() runs, since seeded_ is whatever the server
    // answers at that moment.
    kelo.searchService().setSearchReply(reply);
    seeded_ = search();
    // Anything the search left in the shared state goes, so a test starts with no stored service.
    // The records stay reachable through seeded_.
    State::reset();
  }
  // Pending work is let finish first, so that a late reply does not write into state that has just
  // been reset for the next test.
  ~ResultsTableTest() override {
    waitUntilIdle();
    State::reset();
    ui::Application::shared().reset();
    resetSearchProcessState();
    platform::Bundle::resetMain();
  }

  // Asks for as many records as the canned reply was built with. The wait is handed in as a
  // callback, so the fixture's pumpUntil decides how the loop is run until the search is done.
  std::shared_ptr<searchclient::SearchResults> search() {
    return searchEveryService("budget", kSeededRecords, [this](std::function<bool()> done) { return pumpUntil(done); });
  }

  // The first `rows` records of the service's `pageIndex`-th portal from the server, stored under
  // `portal` as one page.
  void store(const std::string& service, std::size_t rows, bool hasMore = false, IndexPath portal = {0, 0},
             std::size_t pageIndex = 0) {
    // A service the reply does not have makes at() throw. The ASSERT checks below end just this
    // helper, not the calling test, which would go on with nothing stored.
    const auto& pages = seeded_->serviceToMultiPortalDataMap().at(service);
    ASSERT_LT(pageIndex, pages.size()) << service;
    // Portals sit in a map with no positional access, so the iterator is stepped pageIndex times;
    // the bound was checked on the line before.
    const auto& page = std::next(pages.begin(), static_cast<std::ptrdiff_t>(pageIndex))->second;
    // A copy of the list, so the cut below leaves seeded_ whole for the next call. The size check
    // comes before resize because a larger count would append null results instead of failing.
    auto results = page->results();
    ASSERT_GE(results.size(), rows) << service;
    results.resize(rows);
    ResultViewModelUtil::storeServiceResultViewModel(portal, portal, service, "budget", results, hasMore,
                                                     page->metaData());
  }

  // A tab's table, its view loaded, tall enough to show every row, inside a navigation.
  std::shared_ptr<TableViewController> tab(const std::string& service) {
    // Each call replaces navigation_, so after a loop it refers to the last tab built, and the
    // navigation of an earlier tab is dropped.
    auto table = std::make_shared<TableViewController>(ui::TableViewStyle::plain, IndicatorInfo(service, service));
    navigation_ = std::make_shared<ui::NavigationController>();
    navigation_->setViewControllers({table}, false);
    table->tableView()->setFrame(ui::Rect(0, 0, 390, 20000));
    // With no further services waiting, the All tab adds no load-more row to its last section. The
    // prefetch test fills this list itself to get that row.
    table->allUserServices.clear();
    return table;
  }

  // Laying out right after the reload builds the cells at once, so visibleCells and tapRow work on
  // the current state without a turn of the main queue.
  static void show(TableViewController& table) {
    table.tableView()->reloadData();
    table.tableView()->layoutIfNeeded();
  }

  // The server's reply that store() cuts its pages from; shared by the whole test and not changed
  // by store().
  std::shared_ptr<searchclient::SearchResults> seeded_;
  // Holds the table of the latest tab() call. Tests read its top controller to see which screen a
  // tap pushed.
  std::shared_ptr<ui::NavigationController> navigation_;
};

// Asks the controller, not the drawn table, so no show() is needed and the counts follow the
// stored state at the time of the call.
std::vector<int> rowCounts(TableViewController& table) {
  auto& view = *table.tableView();
  std::vector<int> rows;
  for (int section = 0; section < table.numberOfSections(view); ++section) rows.push_back(table.numberOfRows(view, section));
  return rows;
}

// Two services are too few to end the placeholders. The seven quillos rows are cut to three,
// staffa keeps its two, and a third section of two placeholder rows follows, which gives {3, 2,
// 2}. Storing staffa first shows that the order comes from the user's list.
TEST_F(ResultsTableTest, AllTabShowsPlaceholdersUntilFourServicesHaveResults) {
  store("staffa", 2);
  store("quillos", 7);
  const auto table = tab("all");
  auto& view = *table->tableView();
  ASSERT_TRUE(table->shouldShowShimmerAnimation());
  EXPECT_EQ(rowCounts(*table), (std::vector<int>{3, 2, 2})) << "quillos first, as the user orders it; then placeholders";
  EXPECT_TRUE(std::dynamic_pointer_cast<SearchResultCell>(table->cellForRow(view, {0, 2})));
  EXPECT_TRUE(std::dynamic_pointer_cast<ShimmerTableViewCell>(table->cellForRow(view, {2, 0})));
  EXPECT_TRUE(std::dynamic_pointer_cast<ServiceHeaderCellIOS11>(table->viewForHeader(view, 1)));
  EXPECT_TRUE(std::dynamic_pointer_cast<ShimmerHeaderCell>(table->viewForHeader(view, 2)));
}

// The table starts a reused placeholder again without stopping it first.
TEST_F(ResultsTableTest, AReusedPlaceholderRowShimmersOnceOnEachBar) {
  // Nothing is stored, so the All tab draws placeholders and the three passes below have cells to
  // reuse.
  const auto table = tab("all");
  ASSERT_TRUE(table->shouldShowShimmerAnimation());
  std::set<const ui::TableViewCell*> seen;
  bool reused = false;
  for (int pass = 0; pass < 3; ++pass) {
    show(*table);
    for (const auto& cell : table->tableView()->visibleCells()) {
      const auto row = std::dynamic_pointer_cast<ShimmerTableViewCell>(cell);
      if (!row) continue;
      // insert reports false when the same cell object was met in an earlier pass. Without one
      // such cell the test would prove nothing about reuse, hence the final check.
      reused = reused || !seen.insert(row.get()).second;
      for (const auto& bar : {row->resultImageView, row->titleView, row->subtitle}) {
        // The count stays at two however often the row was started; a start that added another
        // layer would show here, and one that added another animation on the next line.
        ASSERT_EQ(bar->layer().sublayers().size(), 2U);
        EXPECT_EQ(bar->layer().sublayers()[1]->animationCount(), 1U);
      }
    }
  }
  EXPECT_TRUE(reused) << "the placeholders are dequeued again";
}

TEST_F(ResultsTableTest, AllTabHasASectionPerServiceWithRowsInTheUsersOrder) {
  // The map iterates by name, so the services are stored as buildr, documents, quillos, staffa,
  // website. That differs from the user's order, which the sections must follow.
  for (const auto& [service, rows] : std::map<std::string, std::size_t>{
           {"website", 12}, {"staffa", 2}, {"documents", 3}, {"buildr", 1}, {"quillos", 7}}) {
    store(service, rows);
  }
  // Stored, but its lowest portal has no rows: it gets no section, and no blank one either.
  store("jabbro", 0);
  const auto table = tab("all");
  auto& view = *table->tableView();
  // Five services have rows by now, enough to end the placeholders without setting
  // stopShimmerAnimation.
  ASSERT_FALSE(table->shouldShowShimmerAnimation());
  // Each count is the stored number cut to three: quillos 7 to 3, staffa 2, documents 3, buildr 1,
  // website 12 to 3.
  EXPECT_EQ(rowCounts(*table), (std::vector<int>{3, 2, 3, 1, 3}));
  std::vector<std::string> headers;
  for (int section = 0; section < table->numberOfSections(view); ++section) {
    const auto header = std::dynamic_pointer_cast<ServiceHeaderCellIOS11>(table->viewForHeader(view, section));
    ASSERT_TRUE(header && header->item()) << section;
    headers.push_back(header->item()->serviceName());
  }
  EXPECT_EQ(headers, (std::vector<std::string>{"quillos", "staffa", "documents", "buildr", "website"}));

  // A key cached for this appearance stays until a section misses the cache.
  store("staffa", 0);
  store("chartr", 4);
  // The four lookups depend on their order. Position 1 is still cached as staffa though its rows
  // are gone. Position 5 misses and triggers the rebuild to quillos, documents, buildr, chartr,
  // website, which has no sixth entry and so yields an empty name. After that, positions 1 and 3
  // give documents and chartr.
  EXPECT_EQ(table->allTabSectionName(1), "staffa");
  EXPECT_EQ(table->allTabSectionName(5), "") << "a miss rebuilds every position";
  EXPECT_EQ(table->allTabSectionName(1), "documents");
  EXPECT_EQ(table->allTabSectionName(3), "chartr");
}

// One stored page and the table it should give. The rows field includes the extra closing row: 25
// stored with more to come make 26, and 11 without more make 12, while 10 stay 10. With no
// sections, rows and lastRow are not checked.
struct ServiceRowsCase {
  std::string what;
  std::string service;
  std::size_t stored;
  bool hasMore;
  int sections;
  int rows;
  // The last row's kind.
  std::string lastRow;
};

// The first matching cast wins, so a cell class derived from another one tested here would have to
// come before its base. A null cell fails each cast and counts as "empty".
std::string kindOf(const std::shared_ptr<ui::TableViewCell>& cell) {
  if (std::dynamic_pointer_cast<SearchResultCell>(cell)) return "result";
  if (std::dynamic_pointer_cast<SectionLoadMoreShimmerCell>(cell)) return "load more";
  if (std::dynamic_pointer_cast<EndOfResultsTableViewCell>(cell)) return "end of results";
  if (std::dynamic_pointer_cast<ShimmerTableViewCell>(cell)) return "placeholder";
  return "empty";
}

TEST_F(ResultsTableTest, ServiceTabRowsEndWithTheirLoadMoreOrEndOfResultsRow) {
  const std::vector<ServiceRowsCase> cases = {
      {"ten rows", "staffa", 10, false, 1, 10, "result"},
      {"eleven rows get the end line", "staffa", 11, false, 1, 12, "end of results"},
      {"a full page with more", "staffa", 25, true, 1, 26, "load more"},
      {"no results", "staffa", 0, false, 0, 0, ""},
      {"a sortable service keeps its header section", "documents", 0, false, 1, 0, ""},
  };
  for (const auto& c : cases) {
    // The state is static, so without this a case would see the page the previous one stored.
    State::reset();
    store(c.service, c.stored, c.hasMore);
    const auto table = tab(c.service);
    auto& view = *table->tableView();
    // Ends the placeholder state by hand, because in this test no search of the table's own comes
    // back to do it.
    table->stopShimmerAnimation = true;
    ASSERT_EQ(table->numberOfSections(view), c.sections) << c.what;
    // Without a section there is no section 0 to ask for rows.
    if (c.sections == 0) continue;
    ASSERT_EQ(table->numberOfRows(view, 0), c.rows) << c.what;
    if (c.rows > 0) {
      EXPECT_EQ(kindOf(table->cellForRow(view, {0, c.rows - 1})), c.lastRow) << c.what;
    }
  }
}

// Results fill rows 0 to 24, so row 25 is the load-more row. Drawing it and prefetching it both
// ask for the next page, and the two requests must merge into one.
TEST_F(ResultsTableTest, AskingForTheLoadMoreRowFetchesTheNextPageOnce) {
  store("staffa", 25, true);
  const auto table = tab("staffa");
  auto& view = *table->tableView();
  // Only the first rows show: the next load-more row stays out of sight once the page is in.
  view.setFrame(ui::Rect(0, 0, 390, 600));
  const auto pages = [&] {
    int count = 0;
    // Adds the comparison as 0 or 1, so the result is the number of requests so far whose path
    // contains "search". Tests compare it with an earlier count, as the fixture's own search is
    // included.
    for (const auto& request : kelo.search().requests()) count += request.path.find("search") != std::string::npos;
    return count;
  };
  const int before = pages();
  // Called for its effect on paging; the returned cell does not matter.
  table->cellForRow(view, {0, 25});
  table->prefetchRows(view, {{0, 24}, {0, 25}});
  EXPECT_EQ(pages(), before) << "nothing is sent while the table draws";
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_EQ(pages(), before + 1);
  // An empty prefetch must leave the remembered row alone: it is still 25, the row that started
  // the fetch.
  table->prefetchRows(view, {});
  EXPECT_EQ(table->lastLoadMoreIndex, 25);
}

// The three stored services fill sections 0 to 2 and three more wait in allUserServices, so the
// last section gets a fourth row that stands for the next batch.
TEST_F(ResultsTableTest, PrefetchOnTheAllTabAsksForTheNextBatchOnceOnTheMainQueue) {
  for (const auto& service : {"quillos", "staffa", "documents"}) store(service, 3);
  const auto table = tab("all");
  auto& view = *table->tableView();
  view.setFrame(ui::Rect(0, 0, 390, 300));
  table->allUserServices = {"jabbro", "tribo", "buildr"};
  ASSERT_EQ(table->numberOfRows(view, 2), 4) << "three rows and the batch's load-more row";
  ASSERT_EQ(table->incrementalLoadmoreCellIndexPath.section, 2);
  // Collects the services_list of each request to the search path, in sending order; requests to
  // other paths are skipped so that they do not disturb the count.
  const auto batches = [&] {
    std::vector<std::string> lists;
    for (const auto& request : kelo.search().requests()) {
      if (request.path != localkelo::SearchService::kSearchPath) continue;
      lists.push_back(localkelo::SearchService::queryParameters(request)["services_list"]);
    }
    return lists;
  };
  const auto before = batches().size();
  // Index path {2, 3} is the batch's load-more row. It is asked for twice before the main queue
  // has run, and both wishes must end in one request.
  table->prefetchRows(view, {{2, 2}, {2, 3}});
  table->prefetchRows(view, {{2, 3}});
  EXPECT_FALSE(table->inCrementalSearchInProgress) << "decided on a later turn of the main queue";
  // A row of an earlier section, asked for while the decision is still queued, must neither cancel
  // the batch nor add one.
  table->prefetchRows(view, {{1, 0}});
  ASSERT_TRUE(waitUntilIdle());
  const auto sent = batches();
  ASSERT_EQ(sent.size(), before + 1) << "one batch while one is in flight";
  EXPECT_EQ(sent.back(), "jabbro,tribo,buildr");
}

TEST_F(ResultsTableTest, AllPortalsModeShowsASectionPerPortalAndAsksForTheNextSetAtTheEnd) {
  // The first set's two portals have been searched.
  const auto portal = [](const std::string& name, IndexPath at) {
    // In a portal's index path the section is its set and the row its place in that set. Just set
    // 0 is marked as searched, so Billing at {1, 0} must not get a section yet.
    auto made = std::make_shared<Portal>(name, name, at, "helpa");
    made->isSearched = at.section == 0;
    return made;
  };
  State::setServiceToPortalsValues({{"helpa",
                                     {{IndexPath{0, 0}, portal("Support", {0, 0})},
                                      {IndexPath{0, 1}, portal("Sales", {0, 1})},
                                      {IndexPath{1, 0}, portal("Billing", {1, 0})}}}});
  // The pair of -1 values stands for all portals together instead of one chosen portal.
  State::serviceToSelectedPortalIndex["helpa"] = IndexPath{-1, -1};
  store("helpa", 12, false, {0, 0});
  // A start set of -1 means no further set is left to ask for; the 1 written later means set 1 is
  // next.
  State::serviceToStartSet["helpa"] = -1;
  const auto table = tab("helpa");
  auto& view = *table->tableView();
  view.setFrame(ui::Rect(0, 0, 390, 300));
  // Twelve rows are stored but eight are shown. With a second portal below, the same portal is cut
  // to three.
  EXPECT_EQ(rowCounts(*table), (std::vector<int>{8})) << "the only portal, and no set left";

  store("helpa", 2, false, {0, 1});
  State::serviceToStartSet["helpa"] = 1;
  // Support is cut from twelve rows to three and Sales keeps both of its own. The third section
  // has no rows because its header is the load-more placeholder.
  EXPECT_EQ(rowCounts(*table), (std::vector<int>{3, 2, 0})) << "and a section while sets remain";
  const auto headerOf = [&](int section) {
    return std::dynamic_pointer_cast<MultiPortalHeaderView>(table->viewForHeader(view, section));
  };
  const auto support = headerOf(0);
  const auto sales = headerOf(1);
  ASSERT_TRUE(support && sales);
  EXPECT_EQ(support->portalData()->pName(), "Support");
  EXPECT_EQ(sales->portalData()->pName(), "Sales");
  EXPECT_EQ(sales->section, 1);
  // Support shows three of twelve rows, so there is more to view; Sales already shows both of its
  // rows.
  EXPECT_FALSE(support->viewAllButton.lock()->isHidden());
  EXPECT_TRUE(sales->viewAllButton.lock()->isHidden()) << "two rows show all there is";
  const auto searches = [&] {
    std::vector<std::map<std::string, std::string>> sent;
    for (const auto& request : kelo.search().requests()) {
      if (request.path == localkelo::SearchService::kSearchPath) {
        sent.push_back(localkelo::SearchService::queryParameters(request));
      }
    }
    return sent;
  };
  // Counted before the header of section 2 is requested, because building that header is what asks
  // for the next set.
  const auto before = searches().size();
  EXPECT_TRUE(std::dynamic_pointer_cast<SectionLoadMoreShimmerCell>(table->viewForHeader(view, 2)));
  EXPECT_EQ(table->heightForHeader(view, 0), ui::TableView::kAutomaticDimension);
  // The canned reply answers every set alike, so its sets never end: no more drawing after this.
  view.setDataSource({});
  view.setDelegate({});
  ASSERT_TRUE(waitUntilIdle());
  const auto sent = searches();
  // A greater count is enough, since one answered set may lead to asking for another. The first
  // new request is the one that must carry the stored start set.
  ASSERT_GT(sent.size(), before);
  EXPECT_EQ(sent[before].at("startSet"), "1");
}

// Nothing is stored and no placeholder flag is touched, so this is the tab's state while it waits.
TEST_F(ResultsTableTest, ServiceTabBeforeItsFirstReplyShowsFivePlaceholderRows) {
  const auto table = tab("staffa");
  auto& view = *table->tableView();
  EXPECT_EQ(rowCounts(*table), (std::vector<int>{5}));
  EXPECT_EQ(kindOf(table->cellForRow(view, {0, 4})), "placeholder");
  EXPECT_EQ(table->heightForHeader(view, 0), 16);
  store("staffa", 3);
  // The same table gives a new height without a reload, so heights are worked out from the stored
  // state on each call. The value is compared exactly.
  EXPECT_EQ(table->heightForHeader(view, 0), 0.0001) << "no header of its own once results show";
  EXPECT_EQ(table->heightForFooter(view, 0), 0.0001);
  EXPECT_EQ(table->estimatedHeightForHeader(view, 0), 0.0001);
}

// With a single portal there is nothing to choose, so both portal buttons still show their text
// but take no touches.
TEST_F(ResultsTableTest, SinglePortalHeaderShowsTheOnlyPortalWithoutChoice) {
  store("quillos", 4);
  State::setServiceToPortalsValues(
      {{"quillos", {{IndexPath{0, 0}, std::make_shared<Portal>("work@kelo.test", "11", IndexPath{0, 0}, "quillos")}}}});
  State::serviceToSortBySelectedValues.erase("quillos");
  const auto table = tab("quillos");
  auto& view = *table->tableView();
  table->stopShimmerAnimation = true;
  const auto header = std::dynamic_pointer_cast<SinglePortalHeaderView>(table->viewForHeader(view, 0));
  ASSERT_TRUE(header);
  EXPECT_EQ(header->separatorLabel->text(), ">");
  EXPECT_EQ(header->selectedPortalButton->title(), "work@kelo.test");
  // Pins the text the next title is made from: the last word of "All Accounts" is "Accounts", and
  // without its last character it reads "Account".
  ASSERT_EQ(MultiPortalUtil::getAllPortalHeaderNameFor("quillos"), "All Accounts");
  EXPECT_EQ(header->allPortalButton->title(), "Account");
  EXPECT_FALSE(header->allPortalButton->isUserInteractionEnabled());
  EXPECT_FALSE(header->selectedPortalButton->isUserInteractionEnabled());
  EXPECT_TRUE(header->sortByButton->isHidden());
  EXPECT_EQ(table->heightForHeader(view, 0), ui::TableView::kAutomaticDimension);
  EXPECT_EQ(table->estimatedHeightForHeader(view, 0), 45);
}

// The word after the last space is taken, then its last character dropped. "Portals" has no space
// and is used whole, "All " leaves an empty word that must stay empty, and the check mark takes
// three bytes in UTF-8 but has to go as one character.
TEST(PortalKindName, LastCharacterGoesAndAnEmptyWordStaysEmpty) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"All Accounts", "Account"}, {"Portals", "Portal"}, {"All ", ""}, {"", ""}, {"Konten✓", "Konten"}};
  for (const auto& [name, kind] : cases) EXPECT_EQ(droppingLastCharacter(getLastSubString(name, " ")), kind) << name;
}

// The intranet's All-tab header names the organisation its rows come from the first time it shows.
TEST_F(ResultsTableTest, TheIntranetsAllTabHeaderNamesItsOrganisationTheFirstTime) {
  // Replaces the fixture's order, which does not list rereverov; here it is the first service
  // after "all" and so takes section 0.
  UserPrefManager::setOrderedServiceListForUser({"all", "rereverov"}, kUser);
  store("rereverov", 2);
  State::setServiceToPortalsValues(
      {{"rereverov", {{IndexPath{0, 0}, std::make_shared<Portal>("Kelo Labs", "7", IndexPath{0, 0}, "rereverov")}}}});
  const auto table = tab("all");
  table->stopShimmerAnimation = true;
  const auto header = std::dynamic_pointer_cast<ServiceHeaderCellIOS11>(table->viewForHeader(*table->tableView(), 0));
  ASSERT_TRUE(header);
  // The spaces and brackets are part of the label's text, so a change to that padding fails this
  // check.
  EXPECT_EQ(header->accountDisplayName->text(), "  (Kelo Labs)  ");
}

TEST_F(ResultsTableTest, ViewAllMovesToTheServicesTab) {
  for (const auto& service : {"quillos", "staffa", "documents", "buildr"}) store(service, 3);
  const auto table = tab("all");
  // A bare header is enough, because the service to open is passed by name beside it.
  ServiceHeaderCellIOS11 header;
  for (const auto& [service, index] : std::vector<std::pair<std::string, std::int64_t>>{
           {"documents", 3}, {"website", 9}, {"unlisted", 0}}) {
    table->toggleSection(header, service);
    // The switch is queued, so the selected name is still the one from the previous round. Two
    // equal services in a row in the list above would make this check fail.
    EXPECT_NE(State::selectedServiceName, service) << "switched on a later turn";
    drainMain();
    EXPECT_EQ(State::selectedServiceIndex, index) << service;
    EXPECT_EQ(State::selectedServiceName, service);
  }
  // The header's own button, on the service it shows.
  const auto shown = std::dynamic_pointer_cast<ServiceHeaderCellIOS11>(table->viewForHeader(*table->tableView(), 1));
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->viewAllButton->title(), "View All");
  // Kept in a named variable so that the header stays on screen until the tap is done.
  const testsupport::ShownView onScreen(shown);
  const auto tapped = testsupport::tapByName(*shown->viewAllButton);
  ASSERT_TRUE(tapped.succeeded()) << tapped.failureReason();
  drainMain();
  EXPECT_EQ(State::selectedServiceName, "staffa");
  EXPECT_EQ(State::selectedServiceIndex, 2);
}

// Scrolled to its end on the phone's window, the All tab shows its last headers, each with its View
// All; the headers scrolled away above the window are out of sight and out of reach, and a tap on
// "View All" opens the first service in sight.
TEST_F(ResultsTableTest, ViewAllAtTheEndOfTheAllTabOpensTheFirstServiceInSight) {
  for (const auto& service : {"quillos", "staffa", "documents", "buildr"}) store(service, 3);
  const auto table = tab("all");
  table->stopShimmerAnimation = true;
  const auto window = std::make_shared<ui::Window>();
  window->setRootViewController(navigation_);
  window->makeKeyAndVisible();
  drainMain();
  const auto list = table->tableView();
  // Takes the place of the 20000-point frame from tab(), under which each section would be in
  // sight and nothing could scroll away.
  list->setFrame(window->bounds());
  show(*table);
  // The largest offset that leaves no gap: content height less visible height puts the last row on
  // the table's bottom edge.
  list->setContentOffset({0, list->contentSize().height - list->bounds().height()});
  window->layoutIfNeeded();
  const auto shown = ui::ScreenRenderer::render(*window);
  // Makes sure the scroll took the first header out of the rendered window before the tap;
  // otherwise a tap on the first match could open quillos.
  ASSERT_EQ(shown.find("Label \"Quillo\""), std::string::npos) << shown;
  ASSERT_NE(shown.find("Header\n        Image (unnamed 66x66)\n        Label \"Scribo\""), std::string::npos)
      << shown;

  // Several headers carry this title, so the service selected afterwards tells which of them was
  // hit.
  const auto tapped = ui::ScreenDriver().tap(ui::ViewQuery::title("View All"));
  ASSERT_TRUE(tapped) << tapped.failureReason();
  drainMain();
  EXPECT_EQ(State::selectedServiceName, "documents");
  // Detaches the navigation, which the fixture still holds, before the local window goes away.
  window->setRootViewController(nullptr);
}

struct TapCase {
  std::string service;
  // How the one address the row's app is handed starts.
  std::string opened;
};

TEST_F(ResultsTableTest, TappingARowOpensItsResultAndAStaleTapOnlyDeselects) {
  // Some services hand over an app's own scheme and others a web address. The expected values are
  // prefixes because the rest of the address comes from the seeded record.
  const std::vector<TapCase> cases = {{"jabbro", "kelojabbro://chat?CT_1#"},
                                      {"documents", "https://docs.kelo.test/file/d1"},
                                      {"buildr", "kelobuildr://apps.lowcode.kelo.test/"},
                                      {"chartr", "https://reports.kelo.test/open-view/50101"},
                                      {"vaulto", "https://files.kelo.test/f"},
                                      {"ledgr", "https://books.kelo.test/switch?organization_id="},
                                      {"billr", "https://invoices.kelo.test/switch?organization_id="}};
  auto& application = ui::Application::shared();
  for (const auto* scheme :
       {"kelochat", "kelojabbro", "keloScribo", "kelobuildr", "kelochartr", "kelocofra", "kledgr", "kbillr"})
    application.installURLScheme(scheme);
  for (const auto& c : cases) {
    State::reset();
    // The application is shared and its list keeps growing through the loop, so each case compares
    // with the count at its own start.
    const auto before = application.openRequests().size();
    store(c.service, 3);
    const auto table = tab(c.service);
    table->stopShimmerAnimation = true;
    show(*table);
    ASSERT_TRUE(table->tableView()->tapRow({0, 1})) << c.service;
    ASSERT_EQ(application.openRequests().size(), before + 1) << c.service;
    const auto& asked = application.openRequests().back();
    EXPECT_TRUE(application.canOpenURL(asked)) << asked.absoluteString();
    // rfind with position 0 can match just at the start of the text, so this is a prefix test.
    EXPECT_EQ(asked.absoluteString().rfind(c.opened, 0), 0U) << asked.absoluteString();
    EXPECT_FALSE(table->tableView()->indexPathForSelectedRow()) << c.service;
  }

  // The state moves on before the table reloads: the drawn row is gone or of another service.
  const std::vector<std::pair<std::string, std::function<void()>>> stale = {
      {"section removed", [] { State::serviceMultiPortalSections.erase("jabbro"); }},
      {"rows shrank", [] { State::serviceMultiPortalSections["jabbro"][{0, 0}]->serviceSections->searchResults().resize(1); }},
      {"another service's rows", [this] {
         // Builds a staffa view model and puts it in the place of row 1. Section and row count
         // stay valid, so checking the bounds alone would not notice this change; the row's kind
         // has to be checked too.
         const auto& staffa = seeded_->serviceToMultiPortalDataMap().at("staffa").begin()->second->results();
         auto& rows = State::serviceMultiPortalSections["jabbro"][{0, 0}]->serviceSections->searchResults();
         rows[1] = ResultViewModelUtil::getViewModelsForSearchResults(staffa, "staffa", nullptr).at(0);
       }},
  };
  // The table is drawn with three rows before change() runs and is not reloaded, so row 1 can
  // still be tapped although the state no longer backs it.
  for (const auto& [what, change] : stale) {
    State::reset();
    const auto before = application.openRequests().size();
    store("jabbro", 3);
    const auto table = tab("jabbro");
    table->stopShimmerAnimation = true;
    show(*table);
    change();
    ASSERT_TRUE(table->tableView()->tapRow({0, 1})) << what;
    drainMain();
    EXPECT_EQ(application.openRequests().size(), before) << what;
    EXPECT_FALSE(table->tableView()->indexPathForSelectedRow()) << what;
  }
}

// What a person sees once a tapped row has opened: the snackbar's text, the browser over the results,
// or the screen pushed over the table.
std::string shownOver(const ui::NavigationController& navigation, const TableViewController& table) {
  // Checked first because a snackbar leaves the navigation as it was, which would otherwise read
  // as "nothing". The instance is shared by the process, so callers reset it between cases.
  if (const auto bar = KSSnackBar::PreviousInst())
    return "snackbar " + bar->messageLabel()->text().value_or("");
  // The navigation must hold at least one controller, since top is used without a null check. A
  // browser may be presented by the navigation or by its top controller, so both are asked.
  const auto top = navigation.topViewController();
  const auto presented = navigation.presentedViewController() ? navigation.presentedViewController()
                                                              : top->presentedViewController();
  if (std::dynamic_pointer_cast<platform::web::BrowserViewController>(presented)) return "browser";
  // People and departments share one controller class; the profile image's name is what tells them
  // apart.
  if (const auto card = std::dynamic_pointer_cast<ContactCalloutViewController>(top))
    return card->profileImageName == SearchKitConstants::ImageNameConstants::StaffaDepartmentImage
               ? "department card"
               : "contact card";
  if (std::dynamic_pointer_cast<HelpaCalloutViewController>(top)) return "ticket callout";
  if (std::dynamic_pointer_cast<LorraCalloutViewController>(top)) return "page callout";
  if (std::dynamic_pointer_cast<KSDocumentWebViewController>(top)) return "document preview";
  if (std::dynamic_pointer_cast<BlastrDetailViewController>(top)) return "campaign";
  if (std::dynamic_pointer_cast<BlastrCalloutViewController>(top)) return "subscriber card";
  if (std::dynamic_pointer_cast<BlastrListViewCallout>(top)) return "list";
  // Compares addresses: the table still on top means the tap pushed nothing.
  return top.get() == &table ? "nothing" : "another screen";
}

// The first stored row of the service whose kind (Helpa module, Lorra wiki type, Rereverov preview
// type) is `kind`; the first row of a service without kinds.
std::optional<int> firstRowOfKind(const std::string& service, std::int64_t kind) {
  // Reads the page stored under {0, 0} and throws if the service has none, so store() has to run
  // first.
  const auto& rows =
      State::serviceMultiPortalSections.at(service).at({0, 0})->serviceSections->searchResults();
  for (std::size_t row = 0; row < rows.size(); ++row) {
    // Stays empty for rows that are none of the three types below. Such a row matches whatever
    // kind was asked for, so row 0 is returned.
    std::optional<std::int64_t> rowKind;
    if (const auto helpa = std::dynamic_pointer_cast<HelpaResultViewModel>(rows[row]))
      rowKind = helpa->getModuleID();
    if (const auto lorra = std::dynamic_pointer_cast<LorraResultViewModel>(rows[row]))
      rowKind = lorra->getWikiType();
    if (const auto intranet = std::dynamic_pointer_cast<RereverovResultViewModal>(rows[row]))
      rowKind = searchclient::rawValue(intranet->getPreViewType());
    if (!rowKind || rowKind == kind) return static_cast<int>(row);
  }
  return std::nullopt;
}

TEST_F(ResultsTableTest, EachKindOfRowOpensItsOwnScreenOrSaysItHasNone) {
  // For blastr the kind is ignored, as its rows have none; the portal picks campaigns, subscribers
  // or lists instead.
  const struct {
    const char* service;
    std::size_t portal;  // the seeded portal whose rows the tab shows
    std::int64_t kind;
    const char* shows;
  } cases[] = {
      // Tickets and solutions preview on the web; contacts and accounts open a card.
      {"helpa", 0, 1, "ticket callout"},
      {"helpa", 0, 2, "ticket callout"},
      {"helpa", 0, 3, "contact card"},
      {"helpa", 0, 4, "contact card"},
      // A wiki page previews; a file has no preview.
      {"lorra", 0, 0, "page callout"},
      {"lorra", 0, 1, "snackbar Result preview is not supported."},
      // The intranet's preview types; the low-code app is not installed.
      {"rereverov", 0, 0, "document preview"},
      {"rereverov", 0, 1, "contact card"},
      {"rereverov", 0, 2, "browser"},
      {"rereverov", 0, 3, "document preview"},
      {"rereverov", 0, 4, "document preview"},
      {"rereverov", 0, 5, "document preview"},
      {"rereverov", 0, 6, "browser"},
      {"rereverov", 0, 7, "department card"},
      // The seeded type-8 rows carry no preview address.
      {"rereverov", 0, 8, "snackbar Preview is not supported for this result item"},
      // Campaigns, subscribers and lists, one portal each.
      {"blastr", 0, 0, "campaign"},
      {"blastr", 1, 0, "subscriber card"},
      {"blastr", 2, 0, "list"},
  };
  for (const auto& c : cases) {
    const auto what =
        std::string(c.service) + " portal " + std::to_string(c.portal) + " kind " + std::to_string(c.kind);
    State::reset();
    // A bar left over from the previous case would be reported by shownOver before it looked at
    // the screens.
    KSSnackBar::reset();
    // The whole seeded page is stored so that the wanted kind can be found in it. Whichever portal
    // it comes from, it is filed under {0, 0}, where firstRowOfKind looks.
    store(c.service, kSeededRecords, false, {0, 0}, c.portal);
    const auto row = firstRowOfKind(c.service, c.kind);
    ASSERT_TRUE(row) << what;
    const auto table = tab(c.service);
    table->stopShimmerAnimation = true;
    const auto window = std::make_shared<ui::Window>();
    window->setRootViewController(navigation_);
    window->makeKeyAndVisible();
    // As tall as the screen a finger reaches it on: a row below scrolls into it.
    table->tableView()->setFrame(window->bounds());
    drainMain();
    ui::ScreenDriver driver;
    // The wanted row may lie below the window, so the tap goes through the driver, which scrolls
    // to it first.
    ASSERT_TRUE(driver.tapRow({0, *row}).succeeded()) << what;
    waitUntilIdle();
    EXPECT_EQ(shownOver(*navigation_, *table), c.shows) << what;
    window->setRootViewController(nullptr);
  }
  KSSnackBar::reset();
}

// On a pad the callout shows as the split view's detail while the results are the first screen's top,
// and nowhere otherwise.
TEST_F(ResultsTableTest, OnAPadACalloutIsTheDetailBesideTheResults) {
  // A local copy that hides the fixture's member of the same name. Editing it has no effect until
  // setDevice hands it back, and the fixture's destructor resets the application afterwards.
  auto device = ui::Application::shared().device();
  device.idiom = ui::UserInterfaceIdiom::pad;
  device.screenSize = {1024, 768};
  ui::Application::shared().setDevice(device);
  // Rows 0 and 4 are wiki pages.
  store("lorra", 5);
  const auto table = tab("lorra");
  table->stopShimmerAnimation = true;
  const auto results = SearchResultsViewController::vcInstanceFromStoryboard();
  // The table becomes a child of the results screen, so callouts are placed by looking at first
  // and split instead of the navigation tab() made.
  results->addChild(table);
  const auto first = std::make_shared<ui::NavigationController>();
  first->setViewControllers({results}, false);
  const auto split = std::make_shared<ui::SplitViewController>();
  split->setViewControllers({first});
  show(*table);
  ASSERT_TRUE(table->tableView()->tapRow({0, 0}));
  waitUntilIdle();
  // The callout arrives as a second column inside a navigation of its own, while the results stay
  // in the first.
  ASSERT_EQ(split->viewControllers().size(), 2U);
  const auto detail = std::dynamic_pointer_cast<ui::NavigationController>(split->viewControllers()[1]);
  ASSERT_TRUE(detail);
  EXPECT_TRUE(std::dynamic_pointer_cast<LorraCalloutViewController>(detail->topViewController()));

  // Another screen over the results: the callout is not shown.
  first->pushViewController(std::make_shared<ui::ViewController>(), false);
  // Puts the split view back to one column, so a detail added by the next tap would be seen as a
  // second controller.
  split->setViewControllers({first});
  drainMain();
  ASSERT_TRUE(table->tableView()->tapRow({0, 4}));
  waitUntilIdle();
  EXPECT_EQ(split->viewControllers().size(), 1U);
}

TEST_F(ResultsTableTest, AnEmployeeCardListsOnlyTheValuesTheRecordHas) {
  // The factory returns either a result or something else in a variant; std::get throws if this
  // record did not parse.
  const auto employee = std::get<std::shared_ptr<searchclient::StaffaResult>>(searchclient::StaffaResult::fromDictionary(
      {{"id", "S1"}, {"empid", "E7"}, {"empFname", "Ann"}, {"empLname", "Lee"}, {"mailid", "ann@kelo.test"},
       {"mobile", "+1 555"}, {"reportpkid", "77"}, {"reportFname", "Bo"}}));
  // Stored directly because the record is made by hand, not cut from the seeded reply; there is no
  // metadata to pass.
  ResultViewModelUtil::storeServiceResultViewModel({0, 0}, {0, 0}, "staffa", "budget", {employee}, false, nullptr);
  const auto table = tab("staffa");
  table->stopShimmerAnimation = true;
  show(*table);
  ASSERT_TRUE(table->tableView()->tapRow({0, 0}));
  drainMain();
  const auto card = std::dynamic_pointer_cast<StaffaCalloutViewController>(navigation_->topViewController());
  ASSERT_TRUE(card && card->callOutResult());
  // Vectors compare in order, so the sequence of the fields is checked as well as their values.
  // First and last name join to "Ann Lee", while the manager has just a first name and reads "Bo"
  // with no trailing space.
  const std::vector<DataLabelAndValue> expected = {
      {CallOutFields(CallOutFields::employeeId).description(), "E7"},
      {CallOutFields(CallOutFields::mobileNumber).description(), "+1 555"},
      {CallOutFields(CallOutFields::emailId).description(), "ann@kelo.test"},
      {CallOutFields(CallOutFields::name).description(), "Ann Lee"},
      // A record without a photo has a blank address.
      {CallOutFields(CallOutFields::photoURL).description(), " "},
      {CallOutFields(CallOutFields::reportingTo).description(), "Bo"}};
  EXPECT_EQ(card->callOutResult()->keyValuepair, expected) << "no kuid row for a record without one";
  // The manager's id from reportpkid is kept apart from the listed rows, which show the manager's
  // name.
  EXPECT_EQ(card->peoplePKID, std::optional<std::string>("77"));
  EXPECT_EQ(card->serviceName, "staffa");
  EXPECT_EQ(card->resultCellIndexPath, (IndexPath{0, 0}));
}

// The five stored services take sections in the user's order: quillos, staffa, documents, tribo,
// buildr. That puts tribo in section 3.
TEST_F(ResultsTableTest, AWebCalloutOnTheAllTabAsksForRowAndSectionZero) {
  for (const auto& service : {"quillos", "staffa", "documents", "tribo", "buildr"}) store(service, 3);
  const auto table = tab("all");
  show(*table);
  const int triboSection = 3;
  ASSERT_EQ(table->allTabSectionName(triboSection), "tribo");
  ASSERT_TRUE(table->tableView()->tapRow({triboSection, 2}));
  EXPECT_EQ(navigation_->viewControllers().size(), 1U) << "shown on a later turn";
  drainMain();
  ASSERT_EQ(navigation_->viewControllers().size(), 2U);
  const auto callout = std::dynamic_pointer_cast<TriboCalloutViewController>(navigation_->topViewController());
  ASSERT_TRUE(callout);
  ASSERT_TRUE(callout->calloutVCData);
  // The tap was on {3, 2}, but section 3 is a place on the All tab, not a portal of tribo, whose
  // rows are stored under {0, 0}. The callout's data therefore gets {0, 2}, while
  // resultCellIndexPath keeps the position on screen.
  EXPECT_EQ(callout->calloutVCData->indexPath, (IndexPath{0, 2}));
  EXPECT_EQ(callout->resultCellIndexPath, (IndexPath{triboSection, 2}));
  EXPECT_EQ(callout->calloutVCData->serviceName, "tribo");
  EXPECT_TRUE(callout->resultMetaData);
}

}  // namespace
}  // namespace searchkittest
