/*
 * Checks how the filters parameter of a search narrows, orders and pages seeded records, and which
 * filter texts are refused. Small hand-made records carry just an id in their reply, so ids() can
 * turn an exchange into lists of ids per reply key and the tables can state the expected order
 * directly. The first fixture seeds one service without portals, a derived one adds a service of
 * three portals, and a separate one uses the sample data. Seeding happens in the constructors,
 * before a test sends its searches. One test reads the filters back from the server's request log
 * instead of from a reply.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "localkelo/search/SampleSearchData.h"
#include "localkelo/search/SearchCorpus.h"
#include "localkelo/search/SearchService.h"
#include "tests/localkelo/search/CorpusSearchFixture.h"

namespace localkelo {
namespace {

using namespace std::chrono_literals;
using corpustest::CorpusExchange;
using corpustest::json;
using corpustest::kAccount;
using ::testing::ElementsAreArray;

using Facets = std::map<std::string, SearchCorpus::Facet>;

// The JSON that comes back for a record holds its id and nothing else. The title is what a query
// matches, while facets and day are what filters look at. The time stays 0 for the records in
// these tests, so an order by time can come from the day alone.
SearchCorpus::Record record(const std::string& id, const std::string& title, Facets facets,
                            std::optional<std::chrono::year_month_day> day, std::int64_t time = 0) {
  return {title, time, json{{"id", id}}.dump(), std::move(facets), day};
}

// Records of one service that tell the filter rules apart: two modules, a check box, days around
// the end of February 2020 (a leap year) and one record without a day.
std::vector<SearchCorpus::Record> filterRecords() {
  using std::chrono::February;
  using std::chrono::March;
  // The record r5 has no facets, which shows that a filter on a key keeps records lacking that
  // key. The record r4 has no day, for the date bounds and the sort. The title of r7 lacks the
  // word the fixture searches for, so r7 would turn up in the module 1 results if the query were
  // ignored.
  return {
      record("r1", "Zephyr plan", {{"moduleId", "1"}}, 2020y / February / 20),
      record("r2", "zephyr draft", {{"moduleId", "2"}, {"unread", false}}, 2020y / February / 27),
      record("r3", "ZEPHYR notes", {{"moduleId", "1"}, {"unread", true}}, 2020y / March / 1),
      record("r4", "zephyr memo", {{"moduleId", "2"}}, std::nullopt),
      record("r5", "zephyr agenda", {}, 2020y / March / 5),
      record("r6", "zephyr summary", {{"moduleId", "1"}, {"unread", true}}, 2020y / March / 6),
      record("r7", "an unrelated title", {{"moduleId", "1"}}, 2020y / March / 1),
  };
}

class SearchFiltersTest : public corpustest::CorpusSearchFixture {
 protected:
  SearchFiltersTest() {
    // One portal with an empty id and no meta data, so the records come back under the bare key
    // tribo.
    kelo.searchService().corpus().setService(kAccount, "tribo", {{"", filterRecords(), ""}});
  }

  // The ids of each block's records, by reply key.
  static std::map<std::string, std::vector<std::string>> ids(const CorpusExchange& exchange) {
    std::map<std::string, std::vector<std::string>> ids;
    for (const auto& [key, block] : exchange.body["results"].items()) {
      // Taking the entry before the loop keeps a block without records in the map with an empty
      // list, which tells it apart from a block the reply left out.
      auto& listed = ids[key];
      for (const auto& each : block["results"]) listed.push_back(each["id"].get<std::string>());
    }
    return ids;
  }
};

struct FilterCase {
  std::string name;
  // Sent as it stands, so a case can also hold text that is not JSON, such as the placeholder
  // <null>.
  std::string filters;
  std::vector<std::string> ids;
};

class FilterRule : public SearchFiltersTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(FilterRule, KeepsAndOrdersTheRecords) {
  const auto exchange = search({{"filters", GetParam().filters}});
  ASSERT_EQ(exchange.status, 200) << exchange.body;
  // ElementsAreArray compares the order too, which is what the sorting cases rely on.
  EXPECT_THAT(ids(exchange)["tribo"], ElementsAreArray(GetParam().ids)) << GetParam().filters;
}

// What the fixture's usual query finds when no filter applies, in seeded order; r7 is missing
// because its title does not match.
const std::vector<std::string> kEveryMatch = {"r1", "r2", "r3", "r4", "r5", "r6"};

// Module 1 keeps r1, r3 and r6, which have that value, and r5, which has no module. Dates read
// day-month-year and both bounds count: 27-2-2020 to 5-3-2020 keeps r2, r3 and r5. One real bound
// is enough to drop r4, which has no day, while empty or null bounds leave it in. A true value
// drops r2, whose box is unchecked, and the text "true" is not equal to a checked box, so just the
// records without the key remain.
INSTANTIATE_TEST_SUITE_P(
    SearchFilters, FilterRule,
    ::testing::Values(
        FilterCase{"None", "{}", kEveryMatch},
        FilterCase{"NullPlaceholderIsNoFilters", "<null>", kEveryMatch},
        FilterCase{"SortByRelevanceKeepsTheSeededOrder", R"({"sort":"sortrelv"})", kEveryMatch},
        FilterCase{"SortByTimeNewestDayFirstNoDayLast",
                   R"({"sort":"sorttime"})",
                   {"r6", "r5", "r3", "r2", "r1", "r4"}},
        FilterCase{"AModule", R"({"moduleId":"1"})", {"r1", "r3", "r5", "r6"}},
        FilterCase{"AModuleNoRecordHas", R"({"moduleId":"3"})", {"r5"}},
        FilterCase{"AModuleSortedByTime", R"({"moduleId":"2","sort":"sorttime"})", {"r5", "r2", "r4"}},
        FilterCase{"NullConstrainsNothing", R"({"moduleId":null})", kEveryMatch},
        FilterCase{"TrueKeepsTheRecordsCheckedOrWithoutTheKey",
                   R"({"unread":true})",
                   {"r1", "r3", "r4", "r5", "r6"}},
        FilterCase{"FalseConstrainsNothing", R"({"unread":false})", kEveryMatch},
        FilterCase{"TextDoesNotMatchTrue", R"({"unread":"true"})", {"r1", "r4", "r5"}},
        FilterCase{"DatesInclusive", R"({"fromdate":"27-2-2020","todate":"5-3-2020"})", {"r2", "r3", "r5"}},
        FilterCase{"LeadingZeros", R"({"fromdate":"01-03-2020","todate":"05-03-2020"})", {"r3", "r5"}},
        FilterCase{"FromOnly", R"({"fromdate":"1-3-2020"})", {"r3", "r5", "r6"}},
        FilterCase{"ToOnly", R"({"todate":"27-2-2020"})", {"r1", "r2"}},
        FilterCase{"EmptyFromIsNoBound", R"({"fromdate":"","todate":"1-3-2020"})", {"r1", "r2", "r3"}},
        FilterCase{"EmptyToIsNoBound", R"({"fromdate":"5-3-2020","todate":""})", {"r5", "r6"}},
        FilterCase{"BothEmptyKeepTheRecordWithoutADay", R"({"fromdate":"","todate":""})", kEveryMatch},
        FilterCase{"NullBounds", R"({"fromdate":null,"todate":null})", kEveryMatch},
        FilterCase{"LeapDay", R"({"fromdate":"28-2-2020","todate":"29-2-2020"})", {}},
        FilterCase{"BoundsTheWrongWayRound", R"({"fromdate":"6-3-2020","todate":"20-2-2020"})", {}},
        FilterCase{"ModuleAndDates",
                   R"({"moduleId":"1","fromdate":"27-2-2020","sort":"sorttime"})",
                   {"r6", "r5", "r3"}}),
    [](const auto& info) { return info.param.name; });

// Each text the app sends for a module's first option stands for everything.
class EverythingText : public SearchFiltersTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(EverythingText, ConstrainsNothing) {
  // The same text goes under a key with text values and one with boolean values. If it were
  // compared like an ordinary value, r5 alone would remain, as the other matches have a moduleId.
  const auto exchange = search({{"filters", json{{"moduleId", GetParam()}, {"unread", GetParam()}}.dump()}});
  ASSERT_EQ(exchange.status, 200) << exchange.body;
  EXPECT_THAT(ids(exchange)["tribo"], ElementsAreArray(kEveryMatch));
}

INSTANTIATE_TEST_SUITE_P(SearchFilters, EverythingText,
                         ::testing::Values("all", "0", "alldays", "allfolders", "alltags", "all_apps",
                                           "allfiles", "allcrmmod", "all_salix_mod"));

TEST_F(SearchFiltersTest, TheQueryMatchesAWordOfTheTitleWhateverItsCase) {
  EXPECT_THAT(ids(search({{"query", "zEpHyR"}}))["tribo"], ElementsAreArray(kEveryMatch));
  // Finds the one record the other tests leave out, so the query decides here and not the seeded
  // order.
  EXPECT_THAT(ids(search({{"query", "UNRELATED"}}))["tribo"], ElementsAreArray({"r7"}));
  EXPECT_TRUE(ids(search({{"query", "zeph"}}))["tribo"].empty()) << "whole words only";
}

struct RefusedFilters {
  std::string name;
  std::string filters;
};

class RefusedFilter : public SearchFiltersTest, public ::testing::WithParamInterface<RefusedFilters> {};

TEST_P(RefusedFilter, GetsABadRequestNamingFilters) {
  const auto exchange = search({{"filters", GetParam().filters}});
  EXPECT_EQ(exchange.status, 400);
  // The reply names the request parameter and not the key inside the JSON, even where a single
  // date is at fault.
  EXPECT_EQ(exchange.body["parameter"], "filters") << exchange.body;
}

// The JSON literal null is refused although the placeholder <null> is accepted, and an empty
// filters text is refused although an empty date means no bound. The nested case has 300 opening
// and 300 closing brackets, so it is balanced but still a list. A day may have a leading zero, as
// in 05, but not three digits. Days have to exist: 29-2-2019 fails because 2019 is no leap year.
INSTANTIATE_TEST_SUITE_P(
    SearchFilters, RefusedFilter,
    ::testing::Values(RefusedFilters{"AList", R"(["moduleId","1"])"},
                      RefusedFilters{"AText", R"("moduleId")"}, RefusedFilters{"JSONNull", "null"},
                      RefusedFilters{"Empty", ""}, RefusedFilters{"NotJSON", R"({"moduleId":"1")"},
                      RefusedFilters{"ANumber", R"({"moduleId":1})"},
                      RefusedFilters{"AnObject", R"({"moduleId":{"id":"1"}})"},
                      RefusedFilters{"AListValue", R"({"moduleId":["1"]})"},
                      RefusedFilters{"DeepNesting", std::string(300, '[') + std::string(300, ']')},
                      RefusedFilters{"DateYearFirst", R"({"fromdate":"2020-03-05"})"},
                      RefusedFilters{"DateTwoDigitYear", R"({"fromdate":"5-3-20"})"},
                      RefusedFilters{"DateSlashes", R"({"todate":"5/3/2020"})"},
                      RefusedFilters{"DateBlank", R"({"todate":" "})"},
                      RefusedFilters{"DateLeadingBlank", R"({"fromdate":" 5-3-2020"})"},
                      RefusedFilters{"DateNoSuchDay", R"({"todate":"30-2-2020"})"},
                      RefusedFilters{"DateNoLeapDay", R"({"todate":"29-2-2019"})"},
                      RefusedFilters{"DateNoSuchMonth", R"({"fromdate":"5-13-2020"})"},
                      RefusedFilters{"DateThreeDigitDay", R"({"fromdate":"005-3-2020"})"},
                      RefusedFilters{"DateTrailingPart", R"({"fromdate":"5-3-2020-1"})"},
                      RefusedFilters{"DateTrue", R"({"todate":true})"},
                      RefusedFilters{"DateBadWhileTheOtherIsFine",
                                     R"({"fromdate":"1-3-2020","todate":"x"})"}),
    [](const auto& info) { return info.param.name; });

// Each portal's records are filtered and paged on their own.
class PortalSetFiltersTest : public SearchFiltersTest {
 protected:
  // The base class has seeded tribo by now; this adds a second service beside it.
  PortalSetFiltersTest() {
    std::vector<SearchCorpus::Portal> portals;
    // With two portals to a set, p1 and p2 form set 0 and p3 is alone in set 1.
    for (const auto* id : {"p1", "p2", "p3"}) {
      SearchCorpus::Portal portal{id, {}, R"({"portal_id":")" + std::string(id) + R"("})"};
      // Five records on 1 to 5 March: indexes 0, 2 and 4 belong to department 7, indexes 1 and 3
      // to department 8.
      for (int index = 0; index < 5; ++index) {
        const auto name = std::string(id) + "-" + std::to_string(index);
        // The day is added to a sys_days value because year_month_day has no arithmetic in days;
        // the sum converts back when it is passed on.
        portal.records.push_back(
            record(name, "zephyr", {{"deptId", index % 2 == 0 ? "7" : "8"}},
                   std::chrono::sys_days(2020y / std::chrono::March / 1) + std::chrono::days(index)));
      }
      portals.push_back(std::move(portal));
    }
    kelo.searchService().corpus().setService(kAccount, "helpa", std::move(portals));
  }
};

TEST_F(PortalSetFiltersTest, PagesEachPortalOfTheSetByStartAndSize) {
  // Department 7 sorted by time gives p1-4, p1-2, p1-0. Skipping one and taking one leaves p1-2,
  // and likewise p2-2 for the second portal, so start and size count within a portal and not
  // across the set.
  const std::map<std::string, std::string> asked = {{"services_list", "helpa"},
                                                    {"filters", R"({"deptId":"7","sort":"sorttime"})"},
                                                    {"start", "1"},
                                                    {"no_of_results", "1"}};
  const auto firstSet = search(asked);
  ASSERT_EQ(firstSet.status, 200) << firstSet.body;
  EXPECT_EQ(ids(firstSet), (std::map<std::string, std::vector<std::string>>{{"helpa_0_0", {"p1-2"}},
                                                                            {"helpa_0_1", {"p2-2"}}}));
  EXPECT_EQ(firstSet.body["results"]["helpa_0_1"]["meta_data"]["portal_id"], "p2");
  auto second = asked;
  second["startSet"] = "1";
  // Five are asked for, but after skipping p3-4 two records of department 7 remain.
  second["no_of_results"] = "5";
  EXPECT_EQ(ids(search(second)),
            (std::map<std::string, std::vector<std::string>>{{"helpa_1_0", {"p3-2", "p3-0"}}}));
}

TEST_F(PortalSetFiltersTest, APortalFilterChoosesItsPortalUnlessItStandsForAll) {
  // The chosen portal keeps its key helpa_0_1 though p1 is left out. Without a sort, the records
  // of department 8 stay in seeded order.
  EXPECT_EQ(ids(search({{"services_list", "helpa"}, {"filters", R"({"portalId":"p2","deptId":"8"})"}})),
            (std::map<std::string, std::vector<std::string>>{{"helpa_0_1", {"p2-1", "p2-3"}}}));
  // A portalId of 0 chooses no portal, so the first set comes back whole. From 5 March on, the
  // record with index 4 is the one left in a portal; p3 has one too, but lies in the set not asked
  // for.
  EXPECT_EQ(
      ids(search({{"services_list", "helpa"}, {"filters", R"({"portalId":"0","fromdate":"5-3-2020"})"}})),
      (std::map<std::string, std::vector<std::string>>{{"helpa_0_0", {"p1-4"}}, {"helpa_0_1", {"p2-4"}}}));
}

// The request log gives each search's filters as the client sent them.
TEST_F(SearchFiltersTest, TheLogHoldsEachSearchsDecodedFilters) {
  // Empties the log first, so that the count and positions below refer to this test's three
  // searches.
  kelo.search().clearRequests();
  search({{"filters", R"({"moduleId":"1","unread":true,"fromdate":""})"}});
  search({});
  search({{"filters", "{broken"}});
  const auto sent = kelo.searchService().searchFilters();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0], json::parse(R"({"moduleId":"1","unread":true,"fromdate":""})"));
  // A search without the parameter still has its place in the list, as null, which keeps the
  // positions in step with the searches.
  EXPECT_TRUE(sent[1].is_null());
  // Text that does not parse is logged as nlohmann's discarded value, so a refused search is
  // recorded as well.
  EXPECT_TRUE(sent[2].is_discarded());
}

// What the shell's servers hold for Ravi: chats of two modules on several days, and books of two
// organisations of which his widget data lists one.
class SampleChatsAndBooksTest : public corpustest::CorpusSearchFixture {
 protected:
  SampleChatsAndBooksTest() { SampleSearchData::seed(kelo.searchService()); }

  // Works for a service answered under its bare name. A service split into portals has keys such
  // as helpa_0_0, which this lookup by service name would not find.
  std::vector<json> records(const std::string& service, const std::string& filters) {
    const auto exchange =
        search({{"services_list", service}, {"query", "report"}, {"filters", filters}}, "ravi");
    EXPECT_EQ(exchange.status, 200) << exchange.body;
    std::vector<json> found;
    for (const auto& each : exchange.body["results"][service]["results"]) found.push_back(each);
    return found;
  }
};

TEST_F(SampleChatsAndBooksTest, ChatsOfTwoModulesOnSeveralDays) {
  EXPECT_EQ(records("jabbro", R"({"sort":"sortrelv","moduleId":"0"})").size(), 16u);
  // Half of the 16 chats found for both modules together.
  EXPECT_EQ(records("jabbro", json{{"moduleId", SampleSearchData::kChatModules[0]}}.dump()).size(), 8u);
  // The last seven days on 5 March 2020: the first module's 27 February, 1 and 5 March, the
  // second's 29 February and 3 March.
  EXPECT_EQ(records("jabbro", R"({"fromdate":"27-2-2020","todate":"5-3-2020"})").size(), 10u);
  const auto newest = records("jabbro", json{{"moduleId", SampleSearchData::kChatModules[1]},
                                             {"fromdate", "27-2-2020"},
                                             {"todate", "5-3-2020"},
                                             {"sort", "sorttime"}}
                                            .dump());
  // Two days of the second module fall in the range, with two chats on each.
  ASSERT_EQ(newest.size(), 4u);
  // Milliseconds since 1970, for 12:00 UTC on 3 March 2020.
  constexpr std::int64_t kThirdOfMarchNoon = 1583236800000;
  const auto sent = std::stoll(newest.front()["time"].get<std::string>());
  EXPECT_LE(sent, kThirdOfMarchNoon);
  // The newest chat lies within the hour before noon: 3'600'000 milliseconds are 60 minutes.
  EXPECT_GT(sent, kThirdOfMarchNoon - 3'600'000);
}

TEST_F(SampleChatsAndBooksTest, BooksOfTwoOrganisationsTheWidgetDataListingOne) {
  const auto widgetData = search({}, "ravi", SearchService::kWidgetDataPath).body;
  EXPECT_THAT(widgetData["serviceList"], ::testing::IsSupersetOf({"jabbro", "ledgr"}));
  EXPECT_EQ(widgetData["ledgrWidgetData"][0].size(), 1u) << widgetData["ledgrWidgetData"];
  EXPECT_EQ(widgetData["ledgrWidgetData"][0][0]["id"], "1000");
  // The second element is an object keyed by organisation id, so its size counts organisations as
  // well.
  EXPECT_EQ(widgetData["ledgrWidgetData"][1].size(), 1u);
  EXPECT_TRUE(widgetData["ledgrWidgetData"][1].contains("1000"));
  const auto ashas = search({}, "asha", SearchService::kWidgetDataPath).body;
  EXPECT_EQ(ashas["serviceList"].size(), 6u) << "Asha's list stays as her demos know it";
  EXPECT_EQ(records("ledgr", "{}").size(), 12u);
  EXPECT_EQ(records("ledgr", R"({"ledgr_org_id":"1000","searchin":"all"})").size(), 6u);
  // Organisation 1001 finds its six records although the widget data lists just 1000: the search
  // goes by the seeded records and not by that list.
  EXPECT_EQ(records("ledgr", R"({"ledgr_org_id":"1001","searchin":"all"})").size(), 6u);
  EXPECT_TRUE(records("ledgr", R"({"ledgr_org_id":"1002"})").empty());
}

}  // namespace
}  // namespace localkelo
