/*
 * Sends searches to the local search server and checks which seeded records come back, under which
 * reply keys and in what order. The fixture seeds three services before a test body runs, search()
 * waits for a finished exchange, and counts() reduces a reply to the number of records per key.
 * Tests with two searches under way use send(), whose result fills in while pumpUntil runs. The
 * later tests script the server through SearchScript, where a hold or failure is queued before the
 * search that takes it, and the last one drives SearchScript directly from two threads.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "localkelo/LocalKelo.h"
#include "localkelo/accounts/AccountsService.h"
#include "localkelo/accounts/TokenStore.h"
#include "localkelo/search/CorpusRecords.h"
#include "localkelo/search/SampleSearchData.h"
#include "localkelo/search/SearchCorpus.h"
#include "localkelo/search/SearchScript.h"
#include "localkelo/search/SearchService.h"
#include "platform/foundation/CharacterSet.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLSession.h"
#include "tests/localkelo/search/CorpusSearchFixture.h"

namespace localkelo {
namespace {

using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::UnorderedElementsAreArray;

using corpustest::CorpusExchange;
using corpustest::kAccount;
using corpustest::kTopic;

// An account with two mail accounts (one portal set), three help-desk portals (two sets) and one
// network.
class SearchCorpusTest : public corpustest::CorpusSearchFixture {
 protected:
  // A list of portals makes reply keys of service, set and position in the set, with two portals
  // to a set: p3 is the third, so it comes back as helpa_1_0. The empty list gives tribo one block
  // under its bare name, and its 60 records make pages of 25, 25 and 10.
  SearchCorpusTest() {
    auto& corpus = kelo.searchService().corpus();
    corpus.setService(kAccount, "quillos", CorpusRecords::forService("quillos", kTopic, {"11", "12"}, 5));
    corpus.setService(kAccount, "helpa", CorpusRecords::forService("helpa", kTopic, {"p1", "p2", "p3"}, 3));
    corpus.setService(kAccount, "tribo", CorpusRecords::forService("tribo", kTopic, {}, 60));
  }
};

struct CorpusCase {
  std::string name;
  // An empty map still finds 25 tribo records, so a case lists just what it changes in the
  // fixture's usual search.
  std::map<std::string, std::string> parameters;
  // The whole map is compared, so an extra or missing key fails the case. A key with 0 is a block
  // without records, which differs from having no block.
  std::map<std::string, std::size_t> counts;
  // With 1, a helpa search returns p1 and p2; with 2, the same reply also carries p3 from the
  // second set.
  int setsPerReply = 1;
};

// WithParamInterface adds the parameter without a second testing::Test base, since the fixture
// already brings one.
class CorpusSearch : public SearchCorpusTest, public ::testing::WithParamInterface<CorpusCase> {};

TEST_P(CorpusSearch, AnswersThePagesOfThePortalsAsked) {
  kelo.searchService().corpus().setSetsPerReply(GetParam().setsPerReply);
  const auto exchange = search(GetParam().parameters);
  // Stops here on an error, because an error body has no result blocks to count.
  ASSERT_EQ(exchange.status, 200) << exchange.body;
  EXPECT_EQ(counts(exchange), GetParam().counts);
}

// A portal chosen by its filter keeps the key of its place: accId 12 is second in its set and
// stays quillos_0_1. The portal p3 lies in set 1, so its case also asks for startSet 1. A start of
// 50 leaves 10 of the 60 records, and a start of 60 leaves an empty block.
INSTANTIATE_TEST_SUITE_P(
    SearchCorpus, CorpusSearch,
    ::testing::Values(
        CorpusCase{"FirstPageOfASinglePortalService", {}, {{"tribo", 25}}},
        CorpusCase{"SecondPage", {{"start", "25"}, {"is_scroll", "true"}}, {{"tribo", 25}}},
        CorpusCase{"LastPage", {{"start", "50"}, {"is_scroll", "true"}}, {{"tribo", 10}}},
        CorpusCase{"PastTheEnd", {{"start", "60"}}, {{"tribo", 0}}},
        CorpusCase{"AnyCase", {{"query", "ZePhYr"}}, {{"tribo", 25}}},
        CorpusCase{"AnyWordOfTheQuery", {{"query", "unheard-of zephyr"}}, {{"tribo", 25}}},
        CorpusCase{"NoWordMatches", {{"query", "unheard of"}}, {{"tribo", 0}}},
        CorpusCase{"SmallerPages", {{"no_of_results", "7"}}, {{"tribo", 7}}},
        CorpusCase{"FirstPortalSetWithoutAStartSet",
                   {{"services_list", "quillos,helpa,tribo"}},
                   {{"quillos_0_0", 5}, {"quillos_0_1", 5}, {"helpa_0_0", 3}, {"helpa_0_1", 3}, {"tribo", 25}}},
        CorpusCase{"SecondPortalSet", {{"services_list", "helpa"}, {"startSet", "1"}}, {{"helpa_1_0", 3}}},
        CorpusCase{"NoPortalSetLeft", {{"services_list", "quillos"}, {"startSet", "1"}}, {}},
        CorpusCase{"TwoSetsAReply", {{"services_list", "helpa"}}, {{"helpa_0_0", 3}, {"helpa_0_1", 3}, {"helpa_1_0", 3}}, 2},
        CorpusCase{"OnePortalByItsFilter",
                   {{"services_list", "helpa"}, {"startSet", "1"}, {"filters", R"({"portalId":"p3","moduleId":"0"})"}},
                   {{"helpa_1_0", 3}}},
        CorpusCase{"OneMailAccountByItsFilter",
                   {{"services_list", "quillos"}, {"startSet", "0"}, {"filters", R"({"accId":"12"})"}},
                   {{"quillos_0_1", 5}}},
        CorpusCase{"AFilterOfNoPortal", {{"services_list", "quillos"}, {"filters", R"({"accId":"99"})"}}, {}},
        CorpusCase{"ServicesWithoutRecords", {{"services_list", "salix,documents"}}, {}},
        CorpusCase{"NullMention", {{"men_user_kuid", "<null>"}}, {{"tribo", 25}}},
        CorpusCase{"AMention", {{"men_user_kuid", "700001"}}, {{"tribo", 25}}}),
    [](const auto& info) { return info.param.name; });

// Relevance is the seeded order; a sort by time orders the same records newest first.
TEST_F(SearchCorpusTest, SortsByTimeWhenAsked) {
  // The times arrive as text and are compared as numbers; compared as text, 9 would sort after 10.
  const auto timesOf = [](const CorpusExchange& exchange) {
    std::vector<long long> times;
    for (const auto& record : exchange.body["results"]["tribo"]["results"]) {
      times.push_back(std::stoll(record["streamModifiedTime"].get<std::string>()));
    }
    return times;
  };
  // Sixty results take the whole service in one page, so this list and the sorted one must hold
  // the same times.
  const auto relevance = timesOf(search({{"no_of_results", "60"}}));
  const auto byTime = timesOf(search({{"no_of_results", "60"}, {"filters", R"({"sort":"sorttime"})"}}));
  ASSERT_EQ(relevance.size(), 60u);
  // Read backwards, an ascending run means newest first, with equal times allowed. The seeded
  // order has to fail this check, or the sorted reply would prove nothing.
  EXPECT_FALSE(std::is_sorted(relevance.rbegin(), relevance.rend())) << "the seeded order is not by time";
  EXPECT_TRUE(std::is_sorted(byTime.rbegin(), byTime.rend()));
  EXPECT_THAT(byTime, UnorderedElementsAreArray(relevance));
  // Sorting comes before paging: the first page has to be the newest 25 of the 60, not the first
  // 25 by relevance put in order.
  const auto firstPage = timesOf(search({{"filters", R"({"sort":"sorttime","triboId":"n1"})"}}));
  EXPECT_THAT(firstPage, ElementsAreArray(byTime.begin(), byTime.begin() + 25));
}

TEST_F(SearchCorpusTest, EachPortalHasItsOwnRecordsWithItsMetaData) {
  const auto exchange = search({{"services_list", "quillos"}});
  const auto& results = exchange.body["results"];
  // Both keys must exist before the lines below index them, because operator[] on a const json
  // object is undefined for a missing key.
  ASSERT_TRUE(results.contains("quillos_0_0") && results.contains("quillos_0_1")) << exchange.body;
  EXPECT_NE(results["quillos_0_0"]["results"][0]["message_id"], results["quillos_0_1"]["results"][0]["message_id"]);
  EXPECT_TRUE(results["quillos_0_1"]["meta_data"]["mail_account"].is_object());
}

struct CorpusRefusal {
  std::string name;
  std::string parameter;
  std::string value;
};

class RefusedCorpusSearch : public SearchCorpusTest, public ::testing::WithParamInterface<CorpusRefusal> {};

TEST_P(RefusedCorpusSearch, GetsABadRequestNamingTheParameter) {
  const auto exchange = search({{GetParam().parameter, GetParam().value}});
  EXPECT_EQ(exchange.status, 400);
  EXPECT_EQ(exchange.body["parameter"], GetParam().parameter);
}

// An empty startSet is refused rather than read as set 0, and 1.5 is not cut down to 1. The
// filters text has to be a JSON object, so a well-formed list or string is refused just as broken
// JSON is.
INSTANTIATE_TEST_SUITE_P(SearchCorpus, RefusedCorpusSearch,
                         ::testing::Values(CorpusRefusal{"FiltersAList", "filters", "[1,2]"},
                                           CorpusRefusal{"FiltersNotJSON", "filters", "{portalId:p1"},
                                           CorpusRefusal{"FiltersAText", "filters", "\"p1\""},
                                           CorpusRefusal{"StartAWord", "start", "ten"},
                                           CorpusRefusal{"StartNegative", "start", "-25"},
                                           CorpusRefusal{"StartSetAFraction", "startSet", "1.5"},
                                           CorpusRefusal{"StartSetEmpty", "startSet", ""},
                                           CorpusRefusal{"MentionAName", "men_user_kuid", "asha"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SearchCorpusTest, AnAccountWithoutRecordsFindsNothingAndASetReplyWins) {
  EXPECT_EQ(search({}, "ravi").body, json::parse(R"({"results":{}})"));
  Response fixed;
  fixed.body = R"({"results":{"salix":{"results":[]}}})";
  // A fixed reply takes precedence over the corpus; without it, the same search would find 25
  // tribo records.
  kelo.searchService().setSearchReply(fixed);
  EXPECT_EQ(search({}).body, json::parse(fixed.body));
}

TEST_F(SearchCorpusTest, TheSampleAccountsFindTheirRecordsInTheirOwnPortals) {
  // Drops the fixture's own records, so that the counts below come from the sample data alone.
  kelo.searchService().corpus().clear();
  SampleSearchData::seed(kelo.searchService());
  const auto exchange = search({{"services_list", "personalContacts,quillos,helpa"}, {"query", "quarterly report"}});
  EXPECT_EQ(counts(exchange), (std::map<std::string, std::size_t>{
                                  {"personalContacts", 0}, {"quillos_0_0", 25}, {"quillos_0_1", 25},
                                  {"helpa_0_0", 12}, {"helpa_0_1", 12}}));
  EXPECT_EQ(counts(search({{"services_list", "helpa"}, {"startSet", "1"}, {"query", "report"}})),
            (std::map<std::string, std::size_t>{{"helpa_1_0", 12}}));
  // Ten records left after the first 50 mean that 60 tribo records match the word.
  EXPECT_EQ(counts(search({{"services_list", "tribo"}, {"start", "50"}, {"query", "report"}})),
            (std::map<std::string, std::size_t>{{"tribo", 10}}));
}

// The next searches can be scripted: each scripted step is taken by one search, in order.

class ScriptedFailure : public SearchCorpusTest, public ::testing::WithParamInterface<int> {};

TEST_P(ScriptedFailure, AnswersTheNextSearchOnly) {
  kelo.searchService().searchScript().failNext(GetParam());
  EXPECT_EQ(search({}).status, GetParam());
  // The search before has used up the failure, so this one reaches the corpus again.
  const auto after = search({});
  EXPECT_EQ(after.status, 200);
  EXPECT_EQ(counts(after), (std::map<std::string, std::size_t>{{"tribo", 25}}));
}

INSTANTIATE_TEST_SUITE_P(SearchCorpus, ScriptedFailure, ::testing::Values(500, 401, 404));

TEST_F(SearchCorpusTest, AHeldReplyArrivesAfterALaterOne) {
  auto& script = kelo.searchService().searchScript();
  EXPECT_FALSE(script.releaseHeld()) << "nothing held yet";
  script.holdNext();
  // Uses send() because search() would wait for a reply that this same thread has yet to release.
  const auto first = send({{"start", "0"}});
  // The hold has to be taken before the second search leaves, or that one might take it instead.
  ASSERT_TRUE(pumpUntil([&] { return script.heldCount() == 1; }));
  const auto second = send({{"start", "50"}});
  ASSERT_TRUE(pumpUntil([&] { return second->has_value(); }));
  EXPECT_FALSE(first->has_value()) << "held until released";
  EXPECT_EQ(counts(**second), (std::map<std::string, std::size_t>{{"tribo", 10}}));
  EXPECT_TRUE(script.releaseHeld());
  ASSERT_TRUE(pumpUntil([&] { return first->has_value(); }));
  EXPECT_EQ(counts(**first), (std::map<std::string, std::size_t>{{"tribo", 25}}));
  EXPECT_EQ(script.heldCount(), 0u);
}

TEST_F(SearchCorpusTest, StepsAreTakenInTheOrderScripted) {
  auto& script = kelo.searchService().searchScript();
  script.holdNext();
  script.failNext(500);
  // Takes the hold, which was scripted first. Waiting for heldCount below settles which search
  // reaches the script first.
  const auto held = send({});
  ASSERT_TRUE(pumpUntil([&] { return script.heldCount() == 1; }));
  // The failure goes out while the first reply is still held, so a hold does not block the steps
  // after it.
  EXPECT_EQ(search({}).status, 500);
  script.releaseHeld();
  ASSERT_TRUE(pumpUntil([&] { return held->has_value(); }));
  EXPECT_EQ((*held)->status, 200);
}

// A search still held when the servers stop is let go, so that stopping does not wait for a test.
TEST(SearchScriptTest, StoppingSendsEveryHeldReply) {
  // No server is involved here. A held apply() blocks the thread that calls it, hence the second
  // thread below.
  SearchScript script;
  Response reply;
  reply.status = 204;
  script.holdNext();
  std::atomic<int> status = 0;
  std::thread held([&] { status = script.apply(reply).status; });
  while (script.heldCount() == 0) std::this_thread::yield();
  // A reply is really waiting by now, as heldCount is above zero. If stop() did not let it go,
  // join() would not return.
  script.stop();
  held.join();
  EXPECT_EQ(status, 204);
  // A hold after the stop has no effect; otherwise apply() would block this thread with nobody
  // left to release it.
  script.holdNext();
  EXPECT_EQ(script.apply(reply).status, 204) << "no hold after the stop";
}

}  // namespace
}  // namespace localkelo
