/*
 * Drives the help-desk tab and the jabbro tab against the local search server and checks how
 * portals, portal sets, sorting and filters change the requests sent and the rows stored. A test
 * acts on a table controller, waits until the replies are handled, then reads the static maps of
 * SearchResultsViewModel and the parameters the server received. Those maps are shared by the
 * tables of a test, so the order of calls matters. The first fixture has already sent one search
 * when a test body starts, and the request counts include it. The second one sends nothing until a
 * test has set the corpus, and lays the table out so that drawing asks for further sets.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "localkelo/search/CorpusRecords.h"
#include "localkelo/search/SearchCorpus.h"
#include "localkelo/search/SearchScript.h"
#include "localkelo/search/SearchService.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/DataStore/HelpaPortals.h"
#include "search_ui/DataStore/Portal.h"
#include "search_ui/Filters/DropDownFilterModule.h"
#include "search_ui/Filters/EmptyFilterResultViewModel.h"
#include "search_ui/Filters/FilterModule.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Models/ViewModel/ServiceResultViewModel.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"
#include "search_ui/Views/SectionHeaders/SinglePortalHeaderView.h"
#include "tests/search_ui/ResultsTableFixture.h"

namespace searchkittest {
namespace {

using searchkit::Portal;
using searchkit::SortByType;
using searchkit::TableViewController;
using State = searchkit::SearchResultsViewModel;
using IndexPath = platform::ui::IndexPath;
using nlohmann::json;

// The help-desk tab in all-portals mode after its first search: set 0 (portals 71, 72) stored.
class ResultsTablePortals : public ResultsTableFixture {
 protected:
  // The selection (-1, -1) means all portals. It is checked before the search because the tests
  // rely on that first request covering set 0 and not one chosen portal.
  ResultsTablePortals() : helpa(table("helpa")) {
    EXPECT_EQ(State::serviceToSelectedPortalIndex.at("helpa"), IndexPath::forItem(-1, -1));
    searchAndWait(helpa);
  }

  // The index path holds the portal's place in its set as the item and the set as the section:
  // forItem(1, 0) is portal 72, forItem(0, 1) is portal 73. The map is read again on each call, so
  // a test sees the current Portal object even after the portals were read anew. A path without a
  // portal throws.
  static std::shared_ptr<Portal> portal(IndexPath set) {
    return State::serviceToPortalsValues().at("helpa").at(set);
  }
  // The filters travel as JSON text in one request parameter. At least one search must have
  // reached the server, since back() needs an entry.
  json lastFilters() { return json::parse(searches().back().at("filters")); }

  std::shared_ptr<TableViewController> helpa;
};

// The stored start set is the next set to ask for: it goes from 0 to 1 with the first reply and to
// -1 once set 1, the last, has answered. Each portal has 30 records and a page holds 25, hence the
// 25 rows.
TEST_F(ResultsTablePortals, PortalSetsLoadUntilEveryPortalIsSearched) {
  ASSERT_EQ(searches().size(), 1u);
  EXPECT_EQ(searches()[0].at("startSet"), "0");
  EXPECT_EQ(rows("helpa", IndexPath::forItem(0, 0)), 25);
  EXPECT_EQ(rows("helpa", IndexPath::forItem(1, 0)), 25);
  EXPECT_TRUE(portal(IndexPath::forItem(0, 0))->isSearched && portal(IndexPath::forItem(1, 0))->isSearched);
  EXPECT_FALSE(portal(IndexPath::forItem(0, 1))->isSearched);
  EXPECT_EQ(State::serviceToStartSet.at("helpa"), 1);

  helpa->sendLoadMorePortalCall();
  settle(helpa);
  EXPECT_EQ(searches().back().at("startSet"), "1");
  EXPECT_EQ(rows("helpa", IndexPath::forItem(0, 1)), 25);
  EXPECT_EQ(State::serviceToStartSet.at("helpa"), -1);

  // Every set searched: nothing more is asked.
  helpa->sendLoadMorePortalCall();
  // Waiting for idle gives a request sent by mistake the time to arrive before the count is read.
  EXPECT_TRUE(waitUntilIdle());
  EXPECT_EQ(searches().size(), 2u);
}

// The one search counted is the help-desk search of the fixture's constructor; the All tab's call
// must add none.
TEST_F(ResultsTablePortals, TheAllTabAsksForNoPortalSet) {
  const auto all = table("all");
  all->sendLoadMorePortalCall();
  EXPECT_TRUE(waitUntilIdle());
  EXPECT_EQ(searches().size(), 1u);
}

// The failure and its Retry take the rows' place, a server error's too: sets left open would have
// the drawing ask for the failed set again at once, behind the message.
TEST_F(ResultsTablePortals, AFailedPortalSetWipesTheServicesRowsAndEndsTheSets) {
  // Each pass starts with a search that succeeds, so that rows are stored and set 1 is open again.
  // Without it the second pass would find the service already wiped by the first, and its checks
  // would hold without a failure.
  for (const int status : {500, 401}) {
    SCOPED_TRACE(status);
    searchAndWait(helpa);
    kelo.searchService().searchScript().failNext(status);
    helpa->sendLoadMorePortalCall();
    settle(helpa);
    EXPECT_EQ(State::serviceMultiPortalSections.count("helpa"), 0u);
    EXPECT_EQ(State::serviceToStartSet.at("helpa"), -1);
    EXPECT_NE(helpa->tableView()->backgroundView(), nullptr);
  }
}

// Choosing a portal whose set is loaded changes the selection and the filter only: portal 72
// becomes the selected one and its ID goes into the filter query, while the count stays at the
// constructor's single search.
TEST_F(ResultsTablePortals, ATappedPortalShowsItsStoredRowsWithoutARequest) {
  helpa->allPortalToSingle(portal(IndexPath::forItem(1, 0)));
  EXPECT_TRUE(waitUntilIdle());
  EXPECT_EQ(searches().size(), 1u);
  EXPECT_EQ(State::serviceToSelectedPortalIndex.at("helpa"), IndexPath::forItem(1, 0));
  EXPECT_EQ(State::serviceToSelectedPortalValue.at("helpa"), portal(IndexPath::forItem(1, 0)));
  const auto& filters = State::FilterSections.at("helpa");
  EXPECT_TRUE(filters->isFilterApplied);
  EXPECT_EQ(filters->filterSearchQuery->at("portalId"), platform::PropertyValue(std::string("72")));

  // The portal already chosen: nothing changes.
  helpa->changeCurrentPortalTo(portal(IndexPath::forItem(1, 0)));
  // A portal of the set not loaded yet: searched with its own start set.
  helpa->changeCurrentPortalTo(portal(IndexPath::forItem(0, 1)));
  settle(helpa);
  // Two in all: the constructor's search and the one for portal 73. Choosing portal 72 a second
  // time has therefore sent nothing.
  ASSERT_EQ(searches().size(), 2u);
  EXPECT_EQ(searches()[1].at("startSet"), "1");
  EXPECT_EQ(lastFilters().at("portalId"), "73");
  EXPECT_EQ(rows("helpa", IndexPath::forItem(0, 1)), 25);
}

TEST_F(ResultsTablePortals, TheSinglePortalHeaderNamesThePortalWhoseRowsItHeads) {
  // The header is asked for again on each call, so it shows the selection of that moment. Section
  // 0 is used for the portal of set 1 as well. When the header is of another kind the text says
  // so, which makes a failed comparison readable.
  const auto headerTexts = [&] {
    const auto header =
        std::dynamic_pointer_cast<searchkit::SinglePortalHeaderView>(helpa->viewForHeader(*helpa->tableView(), 0));
    return header ? header->allPortalButton->title().value_or("") + " > " +
                        header->selectedPortalButton->title().value_or("")
                  : std::string("no single-portal header");
  };
  helpa->allPortalToSingle(portal(IndexPath::forItem(1, 0)));
  EXPECT_EQ(headerTexts(), "All Portals > Sales");
  // Chosen from the header's own list: a portal not loaded yet, then a stored one.
  helpa->changeCurrentPortalTo(portal(IndexPath::forItem(0, 1)));
  // Portal 73 has no stored rows, so its search has to finish first. For the stored portals 72 and
  // 71 the header is checked right after the call.
  settle(helpa);
  EXPECT_EQ(headerTexts(), "All Portals > Billing desk");
  helpa->changeCurrentPortalTo(portal(IndexPath::forItem(0, 0)));
  EXPECT_EQ(headerTexts(), "All Portals > Support");
}

// The checks before settle show that the reset happens during the call itself. The service keeps
// its key with an empty map, its filter entry is gone, and portal 71 is marked unsearched, so that
// the new search can begin at set 0 again.
TEST_F(ResultsTablePortals, BackToAllPortalsRereadsThePortalsAndSearchesAgain) {
  helpa->allPortalToSingle(portal(IndexPath::forItem(0, 0)));
  helpa->singlePortalToAllPortal(portal(IndexPath::forItem(0, 0)));
  EXPECT_TRUE(State::serviceMultiPortalSections.at("helpa").empty());
  EXPECT_FALSE(State::FilterSections.contains("helpa"));
  EXPECT_FALSE(portal(IndexPath::forItem(0, 0))->isSearched);
  settle(helpa);
  ASSERT_EQ(searches().size(), 2u);
  EXPECT_EQ(searches()[1].at("startSet"), "0");
  EXPECT_EQ(rows("helpa", IndexPath::forItem(0, 0)), 25);
}

// The sort belongs to a portal set: choosing it on portal 71 also marks portal 72, while portal 73
// of set 1 keeps relevance. The third argument names a service and must have no effect when a
// portal is given; the request still carries portal 71.
TEST_F(ResultsTablePortals, ASortByTimeReachesTheRequestAndThePortalsOfItsSet) {
  helpa->allPortalToSingle(portal(IndexPath::forItem(0, 0)));
  helpa->changeSortBy(SortByType::time, portal(IndexPath::forItem(0, 0)), "ignored");
  EXPECT_EQ(portal(IndexPath::forItem(1, 0))->sortBy, SortByType::time);
  EXPECT_EQ(portal(IndexPath::forItem(0, 1))->sortBy, SortByType::relavance);
  settle(helpa);
  EXPECT_EQ(lastFilters().at("sort"), "sorttime");
  EXPECT_EQ(lastFilters().at("portalId"), "71");
  EXPECT_EQ(State::serviceToSortBySelectedValues.at("helpa"), SortByType::time);
  EXPECT_EQ(rows("helpa", IndexPath::forItem(0, 0)), 25);

  // Switching to the other portal of the set takes its sort along.
  helpa->changeCurrentPortalTo(portal(IndexPath::forItem(1, 0)));
  // Portal 72 was marked in the same change, so the selected sort of the service stays at time
  // after the switch.
  EXPECT_EQ(State::serviceToSortBySelectedValues.at("helpa"), SortByType::time);
}

// Without a portal the service name decides whose sort changes. Time comes first, while jabbro has
// had no search or filter in this test, and relevance then changes the entry made by that pass.
// Relevance is still sent as sortrelv but does not count as an applied filter.
TEST_F(ResultsTablePortals, ASortOfAServiceWithoutPortalsIsCreatedAndSent) {
  const auto jabbro = table("jabbro");
  for (const auto& [type, value, applied] : std::vector<std::tuple<SortByType, std::string, bool>>{
           {SortByType::time, "sorttime", true}, {SortByType::relavance, "sortrelv", false}}) {
    SCOPED_TRACE(value);
    jabbro->changeSortBy(type, nullptr, "jabbro");
    settle(jabbro);
    EXPECT_EQ(lastFilters().at("sort"), value);
    EXPECT_EQ(searches().back().at("services_list"), "jabbro");
    EXPECT_EQ(State::serviceToSortBySelectedValues.at("jabbro"), type);
    EXPECT_EQ(State::FilterSections.at("jabbro")->isFilterApplied, applied);
    EXPECT_EQ(rows("jabbro"), 5);
  }
}

TEST_F(ResultsTablePortals, TheFirstDropDownChangedSearchesTheServiceAgainOnce) {
  const auto jabbro = table("jabbro");
  auto shown = std::make_shared<searchkit::DropDownFilterModule>();
  shown->serverKey = "chatType";
  shown->defaultSelectionValueName = "All chats";
  shown->filterNameServerValuePairs = {{"Channels", "channel"}};
  // The stored module is a separate copy of the shown one. Sharing a single object would hide a
  // change that reaches only one of them.
  auto stored = std::make_shared<searchkit::DropDownFilterModule>(*shown);
  auto filters = std::make_shared<searchkit::EmptyFilterResultViewModel>();
  filters->filtersResultArray = {stored};
  // The request is expected to carry just this query: the comparison below is with the whole JSON
  // object, so an added sort or portal key would fail it.
  filters->filterSearchQuery =
      searchkit::FilterResultViewModel::FilterQuery{{"chatType", std::string("channel")}};
  State::FilterSections["jabbro"] = filters;

  jabbro->changeCurrentFilter(shown, "Channels");
  EXPECT_EQ(shown->selectionValueName, "Channels");
  EXPECT_EQ(stored->selectionValueName, "Channels");
  EXPECT_EQ(stored->selectionValueKey, "channel");
  EXPECT_TRUE(filters->isFilterApplied);
  settle(jabbro);
  EXPECT_FALSE(State::ResultVC::isFilterEnabled);
  // The constructor's search and one for the changed filter. A choice that started the search
  // twice would give three.
  ASSERT_EQ(searches().size(), 2u);
  EXPECT_EQ(lastFilters(), (json{{"chatType", "channel"}}));
  EXPECT_EQ(rows("jabbro"), 5);

  // Back to the default choice: no filter counts as applied.
  jabbro->changeCurrentFilter(shown, "All chats");
  EXPECT_EQ(stored->selectionValueKey, "");
  EXPECT_FALSE(filters->isFilterApplied);
  settle(jabbro);
  EXPECT_EQ(searches().size(), 3u);
}

TEST_F(ResultsTablePortals, ANextPageTakesOnlyThePageOfItsOwnPortal) {
  helpa->allPortalToSingle(portal(IndexPath::forItem(1, 0)));
  // An All-tab reply empties the filters: the next page goes out without the portal's filter and
  // the server answers every portal of the set.
  State::FilterSections.clear();
  // Row 25 is the one behind the 25 stored rows, which is where the next page is asked for. Braces
  // give the section first and the row second, the reverse of forItem.
  helpa->fetchMoreResults({0, 25});
  EXPECT_TRUE(pumpUntil([&] { return rows("helpa", IndexPath::forItem(1, 0)) > 25; }));
  EXPECT_TRUE(waitUntilIdle());
  // Portal 72 gets its last 5 records, 25 + 5 = 30, and a page that short means there is no
  // further one. Portal 71 stays at 25 although the reply has its rows too.
  EXPECT_EQ(rows("helpa", IndexPath::forItem(1, 0)), 30);
  EXPECT_EQ(rows("helpa", IndexPath::forItem(0, 0)), 25);
  EXPECT_FALSE(section("helpa", IndexPath::forItem(1, 0))->hasMoreResults());
}

TEST_F(ResultsTablePortals, APortalSetOfAReplacedQueryIsNotStored) {
  kelo.searchService().searchScript().holdNext();
  helpa->sendLoadMorePortalCall();
  // The request must have reached the server before the query is replaced; otherwise the test
  // would not exercise a late reply.
  ASSERT_TRUE(pumpUntil([&] { return kelo.searchService().searchScript().heldCount() == 1; }));
  dispatch(kTopic, 2002);
  ASSERT_TRUE(kelo.searchService().searchScript().releaseHeld());
  // A reply that is thrown away must still clear the in-progress flag, as a tab does not start
  // another batch while the flag is set.
  EXPECT_TRUE(pumpUntil([&] { return !helpa->inCrementalSearchInProgress; }));
  EXPECT_TRUE(waitUntilIdle());
  // The sections of the old query are gone and the late reply must not create the entry again. The
  // start set stays at 1 because set 1 was never taken as answered.
  EXPECT_EQ(State::serviceMultiPortalSections.count("helpa"), 0u);
  EXPECT_FALSE(portal(IndexPath::forItem(0, 1))->isSearched);
  EXPECT_EQ(State::serviceToStartSet.at("helpa"), 1);
}

// The help-desk tab of a query that finds rows in some of its portals only: 71 and 72 make set 0,
// 73 set 1. The table is drawn, as on the screen, so that its last header asks for the next set.
class ResultsTableSparsePortals : public ResultsTableFixture {
 protected:
  // Gives each listed portal 30 records and empties those not in `holding`. Emptied portals stay
  // in the corpus, so they count as portals without matches. Call it before the first search of
  // the tab.
  void keepRowsOnlyIn(const std::set<std::string>& holding,
                      const std::vector<std::string>& portalIDs = {"71", "72", "73"}) {
    auto portals = localkelo::CorpusRecords::forService("helpa", kTopic, portalIDs, 30);
    for (auto& kept : portals) {
      if (!holding.contains(kept.id)) kept.records.clear();
    }
    kelo.searchService().corpus().setService(std::to_string(kUser), "helpa", std::move(portals));
  }
  // The tab searched and drawn until nothing more goes out.
  std::shared_ptr<TableViewController> searchedAndDrawn() {
    auto helpa = table("helpa");
    const auto view = helpa->tableView();
    view->setFrame(platform::ui::Rect(0, 0, 390, 800));
    view->setDataSource(helpa);
    view->setDelegate(helpa);
    searchAndWait(helpa);
    // The layout comes after the first reply, so that the headers are drawn from stored results
    // and the last one can ask for the next set. The wait then covers the requests this starts.
    view->layoutIfNeeded();
    EXPECT_TRUE(waitUntilIdle()) << "the tab settles";
    return helpa;
  }
};

TEST_F(ResultsTableSparsePortals, ASetWithoutRowsIsAskedOnceAndTheTabShowsNoResults) {
  keepRowsOnlyIn({});
  const auto helpa = searchedAndDrawn();
  ASSERT_EQ(searches().size(), 2u) << "set 0, then set 1 once";
  EXPECT_EQ(searches()[1].at("startSet"), "1");
  EXPECT_EQ(State::serviceToStartSet.at("helpa"), -1);
  EXPECT_EQ(helpa->tableView()->numberOfSections(), 0);
  EXPECT_NE(helpa->tableView()->backgroundView(), nullptr) << "the no-results view";
}

// Set 0 answers without rows and the tab goes on to set 1, where portal 73 fills one page of 25.
// Only a portal with rows makes a section, hence the single one.
TEST_F(ResultsTableSparsePortals, ASetWhoseOnlyPortalHoldsRowsIsAskedOnce) {
  keepRowsOnlyIn({"73"});
  const auto helpa = searchedAndDrawn();
  ASSERT_EQ(searches().size(), 2u) << "set 0, then set 1 once";
  EXPECT_EQ(rows("helpa", IndexPath::forItem(0, 1)), 25);
  EXPECT_EQ(State::serviceToStartSet.at("helpa"), -1);
  EXPECT_EQ(helpa->tableView()->numberOfSections(), 1);
}

// Five portals in three sets (71 and 72, 73 and 74, 75), rows in the first and the last only: a set
// without rows moves on to the next, and the last portal's rows show.
TEST_F(ResultsTableSparsePortals, ASetWithoutRowsBetweenSetsWithRowsDoesNotEndTheSets) {
  auto& context = *searchkit::KeloSearchKit::sharedInstance()->coreDataStack()->context();
  searchkit::HelpaPortals::make(74, 3, "Returns", false, kUser, context);
  searchkit::HelpaPortals::make(75, 4, "Field service", false, kUser, context);
  ASSERT_FALSE(context.save());
  // The reset follows the save so that the portals read from here on include the two new ones. The
  // query is dispatched after the reset, so that it is in place when the tab searches.
  State::reset();
  dispatch(kTopic);
  keepRowsOnlyIn({"71", "75"}, {"71", "72", "73", "74", "75"});
  auto helpa = searchedAndDrawn();
  // Each answered set redraws the table, as the screen does, so that its last header asks on.
  for (int redraw = 0; redraw < 3 && searchkit::MultiPortalUtil::hasMorePortals("helpa"); ++redraw) {
    helpa->tableView()->layoutIfNeeded();
    ASSERT_TRUE(waitUntilIdle());
  }
  std::vector<std::string> sets;
  for (const auto& search : searches()) sets.push_back(search.at("startSet"));
  // The whole list is compared, so a set that is skipped, repeated or out of order fails. Set 1 is
  // empty and must still lead to set 2.
  EXPECT_EQ(sets, (std::vector<std::string>{"0", "1", "2"}));
  EXPECT_EQ(State::serviceToStartSet.at("helpa"), -1);
  EXPECT_EQ(rows("helpa", IndexPath::forItem(0, 0)), 25);
  EXPECT_EQ(rows("helpa", IndexPath::forItem(0, 2)), 25) << "the last portal's rows";
  // One section each for portals 71 and 75; the empty portals 72, 73 and 74 have none.
  EXPECT_EQ(helpa->tableView()->numberOfSections(), 2);
}

}  // namespace
}  // namespace searchkittest
