/*
 * Checks how results tables search, page, refresh, fail and show placeholders, for single-service
 * tabs and for the All tab. A test sets the corpus or scripts the next reply, triggers the
 * controller, runs the main queue until the effect is there, and then compares stored sections and
 * received parameters. Late replies are tested by holding one on the server, replacing the query
 * or the user, and releasing it afterwards. The stored sections are static and shared by the
 * tables of a test, so loops over cases that depend on them clear them first. An index path in
 * braces is section first: {0, 1} is the second portal of set 0, or row 1 of section 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "localkelo/search/CorpusRecords.h"
#include "localkelo/search/SearchCorpus.h"
#include "localkelo/search/SearchScript.h"
#include "localkelo/search/SearchService.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/SplitViewController.h"
#include "platform/ui/TableView.h"
#include "search_ui/SearchKitConfig.h"
#include "platform/ui/TableViewDataSource.h"
#include "search_ui/Callouts/NoPreViewVC.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/DataStore/QuilloAccounts.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Models/ViewModel/HelpaResultsViewModel.h"
#include "search_ui/Models/ViewModel/ServiceResultViewModel.h"
#include "search_ui/SearchResults/MultiPortalResultViewModel.h"
#include "search_ui/Views/SearchResultsTableCells/SearchResultCell.h"
#include "search_ui/SearchResults/SearchResultsErrorMessage.h"
#include "search_ui/SearchResults/SearchResultsViewController.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResultsTabLayout/ChildViewController.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"
#include "search_ui/UserPrefManager.h"
#include "search_ui/Views/LoadingViewTableViewCell.h"
#include "search_ui/Views/QuickActions/LongPressedTableView.h"
#include "tests/search_ui/ResultsTableFixture.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::TableViewController;
using State = searchkit::SearchResultsViewModel;
using IndexPath = ui::IndexPath;
using localkelo::SearchCorpus;

class ResultsTableSearch : public ResultsTableFixture {
 protected:
  // The text of the message behind the table, empty when there is none.
  static std::string message(const std::shared_ptr<TableViewController>& table) {
    // A background view of another kind fails the cast and is reported like no message at all.
    const auto shown =
        std::dynamic_pointer_cast<searchkit::SearchResultsErrorMessage>(table->tableView()->backgroundView());
    return shown ? shown->errorMessageSubject->text().value_or("") : "";
  }
};

// The 60 records of tribo come as 25, 25 and 10. The last page is short, which is how the table
// knows that nothing follows.
TEST_F(ResultsTableSearch, AServiceTabPagesTwentyFiveAtATimeOncePerRow) {
  const auto tribo = table("tribo");
  searchAndWait(tribo);
  ASSERT_EQ(rows("tribo"), 25);
  EXPECT_TRUE(section("tribo")->hasMoreResults());
  EXPECT_TRUE(tribo->stopShimmerAnimation);

  struct Page {
    int row;
    int rowsAfter;
    bool more;
  };
  // `row` is the index just behind the rows stored so far, so it equals the start offset of the
  // page it asks for.
  for (const auto& page : std::vector<Page>{{25, 50, true}, {50, 60, false}}) {
    SCOPED_TRACE(page.row);
    tribo->fetchMoreResults({0, page.row});
    // The second call for the same row stands for the row being drawn again while its page is on
    // the way; it must not send anything.
    tribo->fetchMoreResults({0, page.row});
    EXPECT_TRUE(pumpUntil([&] { return rows("tribo") == page.rowsAfter; }));
    // The expected count may be reached before a repeated page arrives, so the idle wait comes
    // before the final checks.
    EXPECT_TRUE(waitUntilIdle());
    EXPECT_EQ(section("tribo")->hasMoreResults(), page.more);
  }
  // No page beyond the last, and no row asks twice.
  tribo->fetchMoreResults({0, 60});
  EXPECT_TRUE(waitUntilIdle());

  const auto sent = searches();
  // One search and five page calls give three requests: the repeated calls and the one past the
  // end are dropped.
  ASSERT_EQ(sent.size(), 3u);
  const std::vector<std::pair<std::string, std::string>> expected{
      {"0", "false"}, {"25", "true"}, {"50", "true"}};
  for (std::size_t index = 0; index < sent.size(); ++index) {
    SCOPED_TRACE(index);
    EXPECT_EQ(sent[index].at("start"), expected[index].first);
    EXPECT_EQ(sent[index].at("is_scroll"), expected[index].second);
    EXPECT_EQ(sent[index].at("no_of_results"), "25");
    EXPECT_EQ(sent[index].at("services_list"), "tribo");
  }
  // The service has no portals, so its request names no portal set.
  EXPECT_FALSE(sent[0].contains("startSet"));
}

// Whether more follows is judged by the size of the page alone. With exactly 25 records the table
// still expects more; with 24 it does not, and with 26 it shows 25 and has one left.
TEST_F(ResultsTableSearch, OnlyAFullPageMeansMore) {
  for (const auto& [found, more] : std::vector<std::pair<int, bool>>{{24, false}, {25, true}, {26, true}}) {
    SCOPED_TRACE(found);
    kelo.searchService().corpus().setService(
        std::to_string(kUser), "jabbro", localkelo::CorpusRecords::forService("jabbro", kTopic, {}, found));
    searchAndWait(table("jabbro"));
    EXPECT_EQ(rows("jabbro"), std::min(found, 25));
    EXPECT_EQ(section("jabbro")->hasMoreResults(), more);
  }
}

TEST_F(ResultsTableSearch, AReplyWithoutServicesEndsTheTabsPortalSetsAndShowsNoResults) {
  const auto staffa = table("staffa");
  // An open set is put in by hand so that the change to -1 can come only from the reply, which
  // holds no service.
  State::serviceToStartSet["staffa"] = 0;
  searchAndWait(staffa);
  EXPECT_EQ(State::serviceToStartSet.at("staffa"), -1);
  EXPECT_EQ(section("staffa"), nullptr);
  EXPECT_EQ(message(staffa), "No results found");
}

TEST_F(ResultsTableSearch, TheNextPageIsAskedOnTheMainQueueWhateverThreadTriggersIt) {
  const auto tribo = table("tribo");
  searchAndWait(tribo);
  // The thread is joined before anything is checked, so the call has returned, yet the main queue
  // has not run since. Any change seen at that moment would have been made on the other thread.
  std::thread([&] { tribo->fetchMoreResults({0, 25}); }).join();
  // Nothing was read or written off the main queue: the guard moves only when the main queue runs.
  EXPECT_EQ(tribo->lastLoadMoreIndex, -1);
  EXPECT_TRUE(pumpUntil([&] { return rows("tribo") == 50; }));
  // The guard now holds the row that asked, which is what stops the same row from asking again.
  EXPECT_EQ(tribo->lastLoadMoreIndex, 25);
}

TEST_F(ResultsTableSearch, AfterANewSearchTheSameRowMayAskAgain) {
  const auto tribo = table("tribo");
  searchAndWait(tribo);
  tribo->fetchMoreResults({0, 25});
  EXPECT_TRUE(pumpUntil([&] { return rows("tribo") == 50; }));
  // A new search must reset the guard. Otherwise row 25, already used for the first query, would
  // be refused and the list would stop at 25 rows.
  searchAndWait(tribo);
  ASSERT_EQ(rows("tribo"), 25);
  tribo->fetchMoreResults({0, 25});
  EXPECT_TRUE(pumpUntil([&] { return rows("tribo") == 50; }));
}

// The list of services still to be searched shrinks by three with each batch. The first batch
// finds nothing, so the second must start without another call; afterwards the list is empty.
TEST_F(ResultsTableSearch, TheAllTabSearchesThreeServicesABatchAndStartsTheNextWhenNothingWasFound) {
  const auto all = table("all");
  EXPECT_EQ(all->allUserServices,
            (std::vector<std::string>{"documents", "staffa", "website", "tribo", "helpa", "jabbro"}));
  all->sendIncrementalLoadMoreCall();
  // A batch asked for while one runs is not sent: it would take the same services.
  all->sendIncrementalLoadMoreCall();
  // These rows come from the second batch, so waiting for them makes sure that the follow-up
  // request has been sent and answered.
  EXPECT_TRUE(pumpUntil([&] { return rows("tribo") == 25; }));
  settle(all);

  const auto sent = searches();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].at("services_list"), "documents,staffa,website");
  EXPECT_EQ(sent[1].at("services_list"), "tribo,helpa,jabbro");
  for (const auto& request : sent) {
    EXPECT_EQ(request.at("search_type"), "all");
    // The All tab sends a start set with each batch, even with one that holds no service with
    // portals. For the help desk, set 0 is answered here and set 1 stays open, as the stored 1
    // below shows.
    EXPECT_EQ(request.at("startSet"), "0");
    EXPECT_EQ(nlohmann::json::parse(request.at("filters")),
              (nlohmann::json{{"sort", "sortrelv"}, {"searchin", "all"}}));
  }
  EXPECT_TRUE(all->allUserServices.empty());
  EXPECT_EQ(rows("jabbro"), 5);
  EXPECT_EQ(rows("helpa", {0, 0}), 25);
  EXPECT_EQ(rows("helpa", {0, 1}), 25);
  EXPECT_EQ(State::serviceToStartSet.at("helpa"), 1);
  // Nothing is left to search: the placeholders stop.
  EXPECT_TRUE(all->stopShimmerAnimation);
  EXPECT_FALSE(all->shouldShowShimmerAnimation());
}

// After the batches the list of remaining services is empty, so a refresh has to take the full
// list again. It goes out as one request and not in threes.
TEST_F(ResultsTableSearch, ARefreshOfTheAllTabSearchesTheWholeListInOneRequest) {
  const auto all = table("all");
  all->sendIncrementalLoadMoreCall();
  EXPECT_TRUE(pumpUntil([&] { return rows("tribo") == 25; }));
  settle(all);
  const auto before = searches().size();
  // Keeping the old section alive makes the pointer comparison below reliable: a new section
  // cannot be given the same address. The row count alone would not show that it was replaced,
  // since it is 25 both times.
  const auto tribo = section("tribo");

  searchAndWait(all, true);
  const auto sent = searches();
  ASSERT_EQ(sent.size(), before + 1);
  EXPECT_EQ(sent.back().at("services_list"), "documents,staffa,website,tribo,helpa,jabbro");
  EXPECT_NE(section("tribo"), tribo);
  EXPECT_EQ(rows("tribo"), 25);
}

// Pulled down, the All tab shows what the server holds now, for services of one portal and of
// several alike.
TEST_F(ResultsTableSearch, APulledAllTabShowsTheShrunkCorpusOfEveryService) {
  const auto all = table("all");
  // On screen, where the list gets its refresh control.
  all->viewDidAppear(false);
  all->sendIncrementalLoadMoreCall();
  EXPECT_TRUE(pumpUntil([&] { return rows("tribo") == 25 && rows("helpa", {0, 0}) == 25; }));
  settle(all);
  auto& corpus = kelo.searchService().corpus();
  const auto account = std::to_string(kUser);
  // The new counts are smaller than the stored ones, so rows that were merged or kept from before
  // would show up as more than 7 or 4.
  corpus.setService(account, "tribo", localkelo::CorpusRecords::forService("tribo", kTopic, {}, 7));
  corpus.setService(account, "helpa",
                    localkelo::CorpusRecords::forService("helpa", kTopic, {"71", "72", "73"}, 4));
  // Every record of one service went meanwhile (a mail deleted).
  corpus.setService(account, "jabbro", localkelo::CorpusRecords::forService("jabbro", kTopic, {}, 0));

  const auto control = all->tableView()->refreshControl();
  ASSERT_TRUE(control) << "the All tab refreshes when pulled";
  // Pulling runs the control's own action, so this covers the path from the gesture to the search
  // and back to the end of the spinner.
  control->pull();
  settle(all);
  EXPECT_EQ(rows("tribo"), 7);
  EXPECT_EQ(rows("helpa", {0, 0}), 4);
  EXPECT_EQ(rows("helpa", {0, 1}), 4);
  // A service of one portal, whose only portal is also the one its tab shows.
  EXPECT_FALSE(section("jabbro")) << "no section is left of a service whose records all went";
  EXPECT_FALSE(control->isRefreshing());
}

// A refresh shows what the server holds now also where a service's records, or one portal's, all
// went meanwhile (a mail deleted): for a service of one portal, of several portals and of several
// accounts, pulled on the All tab and on the service's own tab.
TEST_F(ResultsTableSearch, ARefreshDropsTheRowsOfWhatNoLongerMatches) {
  // The two accounts have to be in the store before the loop creates its tables; in the index
  // paths below they are the two places of set 0.
  auto& context = *searchkit::KeloSearchKit::sharedInstance()->coreDataStack()->context();
  searchkit::QuilloAccounts::make(81, 0, 0, "Work", "work@kelo.test", true, kUser, context);
  searchkit::QuilloAccounts::make(82, 1, 0, "Home", "home@kelo.test", false, kUser, context);
  ASSERT_FALSE(context.save());
  auto& corpus = kelo.searchService().corpus();
  const auto account = std::to_string(kUser);
  const auto quillo = localkelo::CorpusRecords::forService("quillos", kTopic, {"81", "82"}, 4);
  const auto helpa = localkelo::CorpusRecords::forService("helpa", kTopic, {"71", "72", "73"}, 3);
  // Three services besides All fit into a single batch, so one call per case is enough to fill
  // them all.
  searchkit::UserPrefManager::setOrderedServiceListForUser({"all", "jabbro", "helpa", "quillos"}, kUser);

  // `tab` is the one pulled and `service` the one whose records change. After the refresh the
  // portals in `gone` must have no section, and those in `kept` must have `keptRows` rows.
  struct Case {
    const char* what;
    std::string tab;
    std::string service;
    // The portals' records left on the server: every portal's, or none for the service.
    std::vector<SearchCorpus::Portal> left;
    std::vector<IndexPath> gone;
    std::vector<IndexPath> kept;
    int keptRows = 0;
  };
  // In the fourth case portals 71 and 73 keep their 3 records and 72 loses its own, so {0, 1} must
  // disappear while {0, 0} still has 3 rows. Portal 73 is in set 1, which the first search does
  // not load, so it is not checked.
  const std::vector<Case> cases{
      {"one portal, All tab", "all", "jabbro", {}, {{0, 0}}, {}},
      {"several portals, All tab", "all", "helpa", {}, {{0, 0}, {0, 1}}, {}},
      {"several accounts, All tab", "all", "quillos", {}, {{0, 0}, {0, 1}}, {}},
      {"one of several portals, All tab", "all", "helpa", {helpa[0], {"72", {}, ""}, helpa[2]}, {{0, 1}}, {{0, 0}}, 3},
      {"one portal, its tab", "jabbro", "jabbro", {}, {{0, 0}}, {}},
      {"several portals, their tab", "helpa", "helpa", {}, {{0, 0}, {0, 1}}, {}},
      {"several accounts, their tab", "quillos", "quillos", {quillo[0], {"82", {}, ""}}, {{0, 1}}, {{0, 0}}, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share static state and one corpus. State and query are set anew and the full
    // corpus is put back before the table is made, so that no case sees what the one before it
    // removed.
    State::reset();
    dispatch(kTopic);
    corpus.setService(account, "jabbro", localkelo::CorpusRecords::forService("jabbro", kTopic, {}, 5));
    corpus.setService(account, "helpa", helpa);
    corpus.setService(account, "quillos", quillo);
    const auto all = table("all");
    all->sendIncrementalLoadMoreCall();
    settle(all);
    // These make sure there were rows to lose. Without them a portal that had never been stored
    // would pass as gone.
    ASSERT_EQ(rows("jabbro"), 5);
    ASSERT_EQ(rows("helpa", {0, 1}), 3);
    ASSERT_EQ(rows("quillos", {0, 1}), 4);

    corpus.setService(account, c.service, c.left);
    // A service's own tab is opened after the All tab has stored the sections. Both use the same
    // map, so the refresh has to drop rows that another table put there.
    const auto pulled = c.tab == "all" ? all : table(c.tab);
    pulled->viewDidAppear(false);
    pulled->tableView()->refreshControl()->pull();
    settle(pulled);
    for (const auto& portal : c.gone) EXPECT_EQ(section(c.service, portal), nullptr) << portal.row;
    for (const auto& portal : c.kept) EXPECT_EQ(rows(c.service, portal), c.keptRows) << portal.row;
    // The other services keep what they hold.
    for (const auto* other : {"jabbro", "helpa", "quillos"}) {
      if (other != c.service) {
        EXPECT_NE(section(other), nullptr) << other;
      }
    }
  }
}

TEST_F(ResultsTableSearch, AServiceTabErrorShowsTheMessageAndRetryBringsTheRowsBack) {
  const auto tribo = table("tribo");
  searchAndWait(tribo);
  ASSERT_EQ(rows("tribo"), 25);

  kelo.searchService().searchScript().failNext(500);
  // The table has not appeared, so it has no refresh control yet. One is set and started by hand
  // to show that a failure also ends the spinner.
  tribo->tableView()->setRefreshControl(std::make_shared<ui::RefreshControl>());
  tribo->tableView()->refreshControl()->beginRefreshing();
  tribo->refreshSearch();
  settle(tribo);
  EXPECT_EQ(section("tribo"), nullptr);
  EXPECT_EQ(message(tribo), "Unable to process request. Please try again later.");
  EXPECT_EQ(tribo->tableView()->separatorStyle(), ui::TableViewSeparatorStyle::none);
  EXPECT_FALSE(tribo->tableView()->refreshControl()->isRefreshing());

  // The tab sits in a results screen this fixture shows in no window: its retry is pressed directly.
  const auto shown =
      std::dynamic_pointer_cast<searchkit::SearchResultsErrorMessage>(tribo->tableView()->backgroundView());
  // Only one reply was scripted to fail, so the search sent by Retry succeeds, brings 25 rows and
  // removes the message.
  shown->retryButton->sendActions(ui::ControlEvent::touchUpInside);
  settle(tribo);
  EXPECT_EQ(rows("tribo"), 25);
  EXPECT_EQ(message(tribo), "");
}

TEST_F(ResultsTableSearch, AnAllTabErrorKeepsTheStoredSectionsWithoutTheErrorView) {
  const auto all = table("all");
  all->sendIncrementalLoadMoreCall();
  EXPECT_TRUE(pumpUntil([&] { return rows("tribo") == 25; }));
  settle(all);

  // On a service tab the same failure drops the rows for a message. The All tab has sections from
  // its earlier batches, so it keeps them and shows no message.
  kelo.searchService().searchScript().failNext(500);
  searchAndWait(all, true);
  EXPECT_EQ(rows("tribo"), 25);
  EXPECT_EQ(message(all), "");
}

// A failure on the service's own tab ends its portal sets, as its message and Retry take their
// place; on the All tab, which searched the service in a batch, a server error leaves them open.
TEST_F(ResultsTableSearch, AFailedSearchEndsAMultiPortalServicesPortalSetsUnlessTheAllTabGotAServerError) {
  // `startSet` is the value expected after the failure. Starting from 0, the All tab with status
  // 500 stays at 0, while 401 and 404 on that tab, and the three statuses on the service tab, give
  // -1.
  struct Case {
    const char* tab;
    int status;
    int startSet;
  };
  const std::vector<Case> cases{{"helpa", 500, -1}, {"helpa", 401, -1}, {"helpa", 404, -1},
                                {"all", 500, 0},    {"all", 401, -1},   {"all", 404, -1}};
  for (const auto& [tab, status, startSet] : cases) {
    SCOPED_TRACE(std::string(tab) + " " + std::to_string(status));
    // The value is opened again for each case, because most of them leave -1 behind and the next
    // one could not show a change.
    State::serviceToStartSet["helpa"] = 0;
    const auto shown = table(tab);
    kelo.searchService().searchScript().failNext(status);
    if (shown->isAllTab()) {
      // The help desk is fifth in the user's list and would not be in the first batch of three.
      // Setting the list by hand makes it the service whose search fails.
      shown->allUserServices = {"helpa"};
      shown->sendIncrementalLoadMoreCall();
      settle(shown);
    } else {
      searchAndWait(shown);
    }
    EXPECT_EQ(State::serviceToStartSet.at("helpa"), startSet);
    // No search in this test succeeds, so the All tab has no sections to keep and shows the
    // message too.
    EXPECT_EQ(message(shown), "Unable to process request. Please try again later.");
  }
}

TEST_F(ResultsTableSearch, ARepliedQueryThatWasReplacedChangesNothing) {
  const auto tribo = table("tribo");
  kelo.searchService().searchScript().holdNext();
  // The search is started directly: searchAndWait would wait for a reply that the server is
  // holding back.
  tribo->searchAndGetData(kTopic, false, std::nullopt);
  // The first request must be the held one. Were the second search sent before this, it might be
  // held in its place.
  ASSERT_TRUE(pumpUntil([&] { return kelo.searchService().searchScript().heldCount() == 1; }));

  // The same text with another mention is a new query.
  dispatch(kTopic, 2002);
  tribo->searchAndGetData(kTopic, false, std::nullopt);
  ASSERT_TRUE(pumpUntil([&] { return section("tribo") != nullptr; }));
  const auto current = section("tribo");
  // Set back by hand after the current reply has been handled, so that a late reply which touched
  // the placeholders would turn it to true again.
  tribo->stopShimmerAnimation = false;

  ASSERT_TRUE(kelo.searchService().searchScript().releaseHeld());
  EXPECT_TRUE(waitUntilIdle());
  // The section must be the very same object: both queries find the same 25 rows, so a count would
  // not reveal a replacement.
  EXPECT_EQ(section("tribo"), current);
  EXPECT_FALSE(tribo->inCrementalSearchInProgress);
  EXPECT_FALSE(tribo->stopShimmerAnimation);
}

// Another user signed in while the search ran (a switch, a sign-out): the reply, searched with the
// first user's token, is stored and shown for nobody.
TEST_F(ResultsTableSearch, AReplyForAUserNoLongerSignedInIsNotShown) {
  const auto tribo = table("tribo");
  kelo.searchService().searchScript().holdNext();
  tribo->searchAndGetData(kTopic, false, std::nullopt);
  ASSERT_TRUE(pumpUntil([&] { return kelo.searchService().searchScript().heldCount() == 1; }));
  // Only the signed-in user changes here; the query stays as it was. The reply must therefore be
  // refused because of its user and not because of its text or mention.
  auto other = std::make_shared<searchkit::SearchKitConfig>();
  other->setAuthAdapter(std::make_shared<TokenAdapter>("1002", tokenOf("1002")));
  searchkit::KeloSearchKit::sharedInstance()->initialize(other, searchkit::SearchKitBuildType::unspecified);

  ASSERT_TRUE(kelo.searchService().searchScript().releaseHeld());
  EXPECT_TRUE(waitUntilIdle());
  EXPECT_EQ(searches().size(), 1u);
  EXPECT_EQ(section("tribo"), nullptr);
}

// Page 2 of the old query is held while the new query stores its own 25 rows. If the late page
// were appended to them, the count would be 50.
TEST_F(ResultsTableSearch, ANextPageOfAReplacedQueryIsNotAppended) {
  const auto tribo = table("tribo");
  searchAndWait(tribo);
  kelo.searchService().searchScript().holdNext();
  tribo->fetchMoreResults({0, 25});
  ASSERT_TRUE(pumpUntil([&] { return kelo.searchService().searchScript().heldCount() == 1; }));
  dispatch(kTopic, 2002);
  tribo->searchAndGetData(kTopic, false, std::nullopt);
  ASSERT_TRUE(pumpUntil([&] { return section("tribo") != nullptr; }));

  ASSERT_TRUE(kelo.searchService().searchScript().releaseHeld());
  EXPECT_TRUE(waitUntilIdle());
  EXPECT_EQ(rows("tribo"), 25);
}

// The setting is read on each appearance, so the same table goes from no control to having one
// without being made again.
TEST_F(ResultsTableSearch, PullToRefreshFollowsTheUsersSwitchEachTimeTheTableShows) {
  const auto tribo = table("tribo");
  searchkit::UserPrefManager::setPullToRefreshEnabled(false, kUser);
  tribo->viewDidAppear(false);
  EXPECT_EQ(tribo->tableView()->refreshControl(), nullptr);

  searchkit::UserPrefManager::setPullToRefreshEnabled(true, kUser);
  tribo->viewDidAppear(false);
  const auto control = tribo->tableView()->refreshControl();
  ASSERT_NE(control, nullptr);
  EXPECT_TRUE(control->isHidden());
  EXPECT_EQ(control->attributedTitle()->string(), "Pull to refresh");

  control->pull();
  settle(tribo);
  // The single search is the one from the pull, so the two appearances before it have sent
  // nothing.
  EXPECT_EQ(searches().size(), 1u);
  EXPECT_EQ(rows("tribo"), 25);
  EXPECT_FALSE(control->isRefreshing());
}

TEST_F(ResultsTableSearch, AppearingAfterAFilterQuerySearchesOnce) {
  const auto tribo = table("tribo");
  searchAndWait(tribo);
  const auto first = section("tribo");
  // The flag says that a filter changed the query. The next appearance has to search once and
  // clear it, so the second appearance below finds nothing to do.
  State::ResultVC::isFilterEnabled = true;
  tribo->viewDidAppear(false);
  settle(tribo);
  EXPECT_FALSE(State::ResultVC::isFilterEnabled);
  EXPECT_EQ(searches().size(), 2u);
  EXPECT_NE(section("tribo"), first);

  tribo->viewDidAppear(false);
  EXPECT_TRUE(waitUntilIdle());
  EXPECT_EQ(searches().size(), 2u);
  EXPECT_EQ(tribo->lastLoadMoreIndex, -1);
}

TEST_F(ResultsTableSearch, TheLoadMoreRowEndsOnlyTheLastAllTabSectionWhileServicesRemain) {
  const auto all = table("all");
  struct Case {
    int stored;
    bool pending;
    int section;
    bool shown;
  };
  // With three stored, a pending service and section 2, the row shows: it is the last section and
  // the minimum of three is met. Two stored are too few, section 1 of three is not the last, and
  // without pending services there is nothing to load. With five stored the last section still
  // shows it, with six it does not.
  const std::vector<Case> cases{{2, true, 1, false},  {3, true, 2, true}, {3, true, 1, false},
                                {3, false, 2, false}, {5, true, 4, true}, {6, true, 5, false}};
  for (const auto& [stored, pending, section, shown] : cases) {
    SCOPED_TRACE(std::to_string(stored) + " stored, section " + std::to_string(section));
    State::serviceMultiPortalSections.clear();
    // Indexing the map creates an empty entry, which is enough here because the cases depend on
    // the number of stored services.
    for (int index = 0; index < stored; ++index)
      State::serviceMultiPortalSections["s" + std::to_string(index)];
    all->allUserServices = pending ? std::vector<std::string>{"jabbro"} : std::vector<std::string>{};
    EXPECT_EQ(all->shouldNeedIncrementalLoadMoreCell(section), shown);
  }
}

// Sections of `rows` rows for each service, at its portal.
void storeSections(const std::vector<std::pair<std::string, IndexPath>>& places, std::size_t rows) {
  for (const auto& [service, portal] : places) {
    // Fills the map without a search. One kind of section serves for any service and its rows are
    // placeholders, since the callers depend on how many there are. Existing entries stay, so
    // repeated calls add up, and a count of 0 gives a stored section without rows.
    auto section = std::make_shared<searchkit::HelpaResultsViewModel>(
        "zephyr", searchkit::ServiceResultViewModel::Rows(rows), false, nullptr);
    State::serviceMultiPortalSections[service][portal] =
        std::make_shared<searchkit::MultiPortalResultViewModel>(portal, section);
  }
}

// The All tab needs four services with stored sections before its placeholders go. A service tab
// needs one stored section, and a single selected portal needs at least one row of its own.
TEST_F(ResultsTableSearch, PlaceholdersShowUntilEnoughIsStored) {
  const std::vector<std::pair<std::string, IndexPath>> three{
      {"tribo", {0, 0}}, {"jabbro", {0, 0}}, {"staffa", {0, 0}}};
  struct Case {
    const char* name;
    std::string tab;
    std::function<void()> state;
    bool shown;
  };
  const std::vector<Case> cases{
      {"all, three services", "all", [&] { storeSections(three, 2); }, true},
      {"all, four services", "all",
       [&] {
         storeSections(three, 2);
         storeSections({{"helpa", {0, 0}}}, 2);
       },
       false},
      {"all, four with one empty map", "all",
       [&] {
         storeSections(three, 2);
         // Indexing adds the service with an empty map. It makes four keys but only three services
         // with something stored, so the placeholders stay.
         State::serviceMultiPortalSections["documents"];
       },
       true},
      {"service, nothing stored", "tribo", [] {}, true},
      {"service, stored", "tribo",
       [&] {
         storeSections({{"tribo", {0, 0}}}, 1);
       },
       false},
      {"one portal without rows", "helpa",
       [] {
         // Selecting {0, 1} puts the tab in single-portal mode. The section exists but holds no
         // rows, and that must count as nothing to show yet.
         State::serviceToSelectedPortalIndex["helpa"] = {0, 1};
         storeSections({{"helpa", {0, 1}}}, 0);
       },
       true},
      {"one portal with rows", "helpa",
       [] {
         State::serviceToSelectedPortalIndex["helpa"] = {0, 1};
         storeSections({{"helpa", {0, 1}}}, 1);
       },
       false},
      {"all portals, another portal stored", "helpa",
       [] {
         // No portal is selected, so the tab shows all portals, and rows of the second portal
         // alone are enough.
         storeSections({{"helpa", {0, 1}}}, 1);
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    State::reset();
    // The state is prepared between the reset and the creation of the table, so the table finds it
    // in place from the start.
    c.state();
    const auto shown = table(c.tab);
    EXPECT_EQ(shown->shouldShowShimmerAnimation(), c.shown);
    // Once the stop flag is set, placeholders stay off whatever is stored, also in the cases that
    // showed them a moment ago.
    shown->stopShimmerAnimation = true;
    EXPECT_FALSE(shown->shouldShowShimmerAnimation());
  }
}

TEST_F(ResultsTableSearch, TheAllTabStopsItsPlaceholdersOnceMoreThanTwoServicesHoldResults) {
  const auto all = table("all");
  const auto tribo = table("tribo");
  // Two services are too few for the All tab, which goes on with its placeholders, while the
  // service tab stops at the first call. Adding staffa makes three and ends them on the All tab as
  // well.
  storeSections({{"tribo", {0, 0}}, {"jabbro", {0, 0}}}, 1);
  all->stopShimmer(false);
  tribo->stopShimmer(false);
  EXPECT_FALSE(all->stopShimmerAnimation);
  EXPECT_TRUE(tribo->stopShimmerAnimation);
  storeSections({{"staffa", {0, 0}}}, 1);
  all->stopShimmer(false);
  EXPECT_TRUE(all->stopShimmerAnimation);
  // The flag is cleared by hand and the sections are emptied, so that only the argument true can
  // stop the placeholders now.
  all->stopShimmerAnimation = false;
  State::serviceMultiPortalSections.clear();
  all->stopShimmer(true);
  EXPECT_TRUE(all->stopShimmerAnimation);
}

// The All tab with one section of one row, as its drawing gives it; opening the row is left out.
class OneRowAllTab : public TableViewController {
 public:
  OneRowAllTab() : TableViewController(ui::TableViewStyle::grouped, {"All", "all"}) {}
  int numberOfSections(ui::TableView&) override { return 1; }
  int numberOfRows(ui::TableView&, int) override { return 1; }
  void didSelectRow(ui::TableView&, const IndexPath&) override {}
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const IndexPath&) override {
    return std::make_shared<ui::TableViewCell>();
  }
};

TEST_F(ResultsTableSearch, OnAPadTheAllTabPreviewsItsFirstRowUnlessItsServiceHasNoPreview) {
  struct Case {
    std::string firstService;
    bool placeholders;
    std::optional<std::string> message;
  };
  // `message` is the text expected in the detail column; no value means that no placeholder screen
  // is shown and the first row is selected instead. While placeholders are up, the searching text
  // wins even for tribo, which can be previewed.
  const std::vector<Case> cases{
      {"jabbro", false,
       "Quick preview for Kelo Jabbro search results is not supported. Tap on any search result to open it "
       "in Kelo "
       "Jabbro app."},
      {"tribo", false, std::nullopt},
      {"tribo", true, "Searching across all Kelo apps."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.firstService + (c.placeholders ? " with placeholders" : ""));
    // Both the application and the device are shared, so each case starts from the defaults and
    // then turns the device into a pad.
    ui::Application::shared().reset();
    auto device = ui::Application::shared().device();
    device.idiom = ui::UserInterfaceIdiom::pad;
    device.screenSize = {1024, 768};
    ui::Application::shared().setDevice(device);
    const auto split = std::make_shared<ui::SplitViewController>();
    screen = searchkit::SearchResultsViewController::vcInstanceFromStoryboard();
    split->setViewControllers({screen});
    split->setPreferredDisplayMode(ui::SplitViewDisplayMode::allVisible);
    const auto all = std::make_shared<OneRowAllTab>();
    screen->addChild(all);
    screen->view()->addSubview(all->view());
    // The row has to exist in the table before it can be selected, so the data is loaded before
    // the default item is chosen.
    all->tableView()->reloadData();
    // The service of the first section is taken from this cache by section number. It is filled by
    // hand because no results are stored here.
    all->allTabSectionNamesCache[0] = c.firstService;
    all->stopShimmerAnimation = !c.placeholders;

    all->selectDefaultItemIfIpad();
    // A detail column exists only if the split view holds two controllers; otherwise the check
    // below sees no placeholder.
    const auto detail =
        split->viewControllers().size() == 2
            ? std::dynamic_pointer_cast<ui::NavigationController>(split->viewControllers().back())
            : nullptr;
    const auto placeholder =
        detail ? std::dynamic_pointer_cast<searchkit::NoPreViewVC>(detail->topViewController()) : nullptr;
    EXPECT_EQ(placeholder ? std::optional(placeholder->message) : std::nullopt, c.message);
    // Message and selection exclude each other: either the detail column explains why there is no
    // preview, or the first row is selected.
    EXPECT_EQ(all->tableView()->indexPathForSelectedRow().has_value(), !c.message.has_value());
  }
  // Without this the tests that follow would run on a pad.
  ui::Application::shared().reset();
}

TEST_F(ResultsTableSearch, ALoadedTableIsSetUpForResultsAndDropsTheOverlayWhenLeaving) {
  searchkit::LoadingViewTableViewCell::registerNib();
  const auto tribo = table("tribo");
  const auto view = tribo->tableView();
  EXPECT_EQ(view->separatorStyle(), ui::TableViewSeparatorStyle::none);
  EXPECT_FALSE(view->showsVerticalScrollIndicator() || view->showsHorizontalScrollIndicator());
  EXPECT_NE(view->tableFooterView(), nullptr);
  // The cell can be taken from the table only if loading the view registered it under this name.
  EXPECT_NE(view->dequeueReusableCell(searchkit::LoadingViewTableViewCell::kNibName), nullptr);
  EXPECT_EQ(TableViewController::currentUserKUID, "1001");
  const auto described = std::dynamic_pointer_cast<searchkit::IndicatorInfoProvider>(tribo);
  ASSERT_NE(described, nullptr);
  // The pager serves only as the argument that the call requires.
  searchkit::ChildViewController pager;
  EXPECT_EQ(described->indicatorInfo(pager).serviceName, "tribo");
  ASSERT_EQ(view->gestureRecognizers().size(), 1u);
  const auto press =
      std::dynamic_pointer_cast<ui::LongPressGestureRecognizer>(view->gestureRecognizers().front());
  ASSERT_NE(press, nullptr);
  EXPECT_EQ(press->minimumPressDuration(), 0.5);
  EXPECT_TRUE(tribo->hiddenView->isHidden());

  // The overlay is put in place by hand, without a long press, because the test is about its
  // removal when the view goes away.
  tribo->longPressedTabledView = std::make_shared<searchkit::LongPressedTableView>(
      ui::TableViewStyle::plain, "tribo", std::make_shared<searchkit::ResultViewModel>("1"));
  tribo->viewWillDisappear(false);
  // The main queue is run before the checks so that work queued by the disappearance is done by
  // then.
  drainMain();
  EXPECT_TRUE(tribo->longPressedTabledView->view()->isHidden());
  EXPECT_TRUE(tribo->longPressedSearchResultCell->isHidden());
}

}  // namespace
}  // namespace searchkittest
