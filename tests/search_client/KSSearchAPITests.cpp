/*
 * Runs the one-shot search against a local server and checks that its callback gets either a
 * response or an error, on which thread, and what the listener is told. A test sets the reply,
 * calls a search helper that pumps the main queue until the callback has run, and then inspects
 * the recorded call. With the recording parser a test sees the exact JSON and query handed over;
 * with the default parser it sees the records, metadata and failures built from them. The enabled
 * services are static configuration, which the fixture sets again for each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "localkelo/search/SearchService.h"
#include "search_client/Config/SearchClientKitConfig.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_client/Model/Search/MetaData/SalixResultsMetaData.h"
#include "search_client/Model/Search/Results/MultiPortalSearchResults.h"
#include "search_client/Model/Search/Results/SearchResults.h"
#include "search_client/Search/KSSearchAPI.h"
#include "search_client/Search/SearchQuery.h"
#include "search_client/Search/SearchRequestParams.h"
#include "search_client/Search/SearchResponse.h"
#include "tests/search_client/ExpectedReply.h"
#include "tests/search_client/Recorder.h"
#include "tests/search_client/RecordingReplyParser.h"
#include "tests/search_client/ReplyFixtures.h"
#include "tests/search_client/ScriptedAuthAdapter.h"
#include "tests/search_client/SearchClientFixture.h"
#include "tests/support/NestedJSON.h"

namespace searchclienttest {
namespace {

using nlohmann::json;
using searchclient::APIRequestErrorCode;
using searchclient::SearchError;
using searchclient::SearchResponse;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The two arguments of the callback. An unusable reply gives an error and a null response, whereas
// a malformed service gives a response and no error.
struct SearchOutcome {
  std::shared_ptr<SearchResponse> response;
  std::optional<SearchError> error;
};

// Results are keyed by service, and a key may carry a suffix, as "tribo_1_2" does. The accented
// letter and the ampersand would show up any damage to the text on its way to the parser.
const json kTwoServices = {{"results",
                            {{"quillos",
                              {{"results", {{{"entity_id", "m1"}, {"subject", "Caf\u00e9 & co"}}}},
                               {"meta_data", {{"mail_account", json::object()}}}}},
                             {"tribo_1_2", {{"results", json::array()}}}}}};

class KSSearchAPITest : public SearchClientFixture {
 protected:
  // A new fixture is built for each test, so a test that switches to salix does not change the
  // services of the next one in this class.
  KSSearchAPITest() {
    startClient(adapter);
    searchclient::SearchClientKitConfig::setEnabledServices({"quillos", "tribo"});
  }

  Recorder<SearchOutcome>::Call search(const std::shared_ptr<searchclient::SearchRequestParams>& request) {
    return search(searchclient::KSSearchAPI(parser), request);
  }

  Recorder<SearchOutcome>::Call searchWithTheDefaultParser(
      const std::shared_ptr<searchclient::SearchRequestParams>& request) {
    return search(searchclient::KSSearchAPI(), request);
  }

  // Both helpers above end here. The api is taken by value, so it stays alive while the queue is
  // pumped.
  Recorder<SearchOutcome>::Call search(searchclient::KSSearchAPI api,
                                       const std::shared_ptr<searchclient::SearchRequestParams>& request) {
    // The lambda holds its own reference to the recorder, so a callback that comes after the test
    // has ended still writes to a live object.
    api.search(*request, [outcomes = outcomes](std::shared_ptr<SearchResponse> response,
                                               std::optional<SearchError> error) {
      outcomes->record({std::move(response), std::move(error)});
    });
    // Waits for the first call, then drains the queue so that a second one would be counted. The
    // callback has to run exactly once.
    pumpUntil([&] { return outcomes->count() > 0; });
    drainMain();
    EXPECT_EQ(outcomes->count(), 1U);
    return outcomes->first();
  }

  // The default text has a non-ASCII letter, so it must survive the encoding into the request's
  // query string.
  static std::shared_ptr<searchclient::SearchRequestParams> request(
      std::optional<std::string> text = "caf\u00e9") {
    auto query = std::make_shared<searchclient::SearchQuery>();
    query->setQuery(std::move(text));
    return searchclient::SearchRequestParams::SearchRequestParamsBuilder()
        .setSearchQuery(query)
        .setServicesToSearch({"quillos", "tribo"})
        .setSearchType("all")
        .setNumberOfResults(25)
        .build();
  }

  // Has to be called before search(), since the server answers with whatever is set when the
  // request arrives.
  void reply(int status, const std::string& body) {
    localkelo::Response response;
    response.status = status;
    response.body = body;
    kelo.searchService().setSearchReply(response);
  }

  std::shared_ptr<ScriptedAuthAdapter> adapter = std::make_shared<ScriptedAuthAdapter>();
  std::shared_ptr<RecordingReplyParser> parser = std::make_shared<RecordingReplyParser>();
  std::shared_ptr<Recorder<SearchOutcome>> outcomes = std::make_shared<Recorder<SearchOutcome>>();
};

TEST_F(KSSearchAPITest, HandsTheRepliesResultsToTheParserAndAnswersOnTheMainQueue) {
  reply(200, kTwoServices.dump());
  const auto call = search(request());
  // The message is evaluated only when the assertion fails, so the empty optional is not
  // dereferenced on success.
  ASSERT_FALSE(call.value.error.has_value()) << call.value.error->description();
  EXPECT_TRUE(call.onMainThread);
  const auto handed = parser->handed();
  ASSERT_EQ(handed.size(), 1U);
  EXPECT_EQ(handed[0].query, "caf\u00e9");
  // The parser gets the value under "results", not the whole reply.
  EXPECT_EQ(handed[0].reply, kTwoServices.at("results"));
  ASSERT_NE(call.value.response->searchResults(), nullptr);
  EXPECT_EQ(call.value.response->searchResults()->query(), "caf\u00e9");
  EXPECT_THAT(call.value.response->failedServices(), IsEmpty());
  // The reply holds nothing but "results", so there is no time to report, and the value is absent
  // rather than zero.
  EXPECT_FALSE(call.value.response->timeTaken().has_value());
  const auto query = localkelo::SearchService::queryParameters(kelo.search().requests().at(0));
  EXPECT_EQ(query.at("query"), "caf\u00e9");
  EXPECT_EQ(query.at("services_list"), "quillos,tribo");
}

TEST_F(KSSearchAPITest, TheDefaultParserDeliversEveryServicesRecordsOnTheMainQueue) {
  const auto fixture = ReplyFixtures::load("multi_service");
  // The fixture stores only the services, so they are wrapped in "results" to form a full reply.
  reply(200, json{{"results", fixture.at("reply")}}.dump());
  const auto call = searchWithTheDefaultParser(request());
  EXPECT_TRUE(call.onMainThread);
  ASSERT_FALSE(call.value.error.has_value()) << call.value.error->description();
  const auto& parsed = call.value.response->searchResults();
  ASSERT_NE(parsed, nullptr);
  EXPECT_EQ(parsed->query(), "caf\u00e9");
  ExpectedReply::expectMatches(*parsed, fixture.at("expected"));
  // Turning the events into JSON lets them be compared with the fixture in one step, order and
  // number included.
  EXPECT_EQ(json(listener->events()), fixture.at("listener"));
}

// The server lists a module's fields in an order of its own: the customer-relationship rows try
// the fields of one data type in that order, so the reply keeps it.
TEST_F(KSSearchAPITest, ACustomerRelationshipModuleKeepsItsFieldsInTheRepliesOrder) {
  searchclient::SearchClientKitConfig::setEnabledServices({"salix"});
  // Written as text because a json object sorts its keys and keeps each once: dumping one would
  // send Mobile, Name, Tel and lose both the order and the repeated Tel under test.
  reply(200, R"({"results":{"salix":{"results":[{"id":"1","mod":"Pets"}],"meta_data":{"module_name":"Pets",)"
             R"("modules_metadata":{"Pets":{"mand_col":"Name","search_data_type_columns":)"
             R"({"Tel":"phone","Name":"text","Mobile":"phone","Tel":"phone"}}}}}}})");
  const auto call = searchWithTheDefaultParser(request());
  ASSERT_FALSE(call.value.error.has_value()) << call.value.error->description();
  const auto& parsed = call.value.response->searchResults();
  ASSERT_NE(parsed, nullptr);
  const auto& portals = parsed->serviceToMultiPortalDataMap().at("salix");
  // Must hold before begin() is dereferenced below.
  ASSERT_FALSE(portals.empty());
  const auto metaData =
      std::dynamic_pointer_cast<searchclient::SalixResultsMetaData>(portals.begin()->second->metaData());
  ASSERT_NE(metaData, nullptr);
  EXPECT_EQ(metaData->modulesMetaData().at("Pets").searchDataTypeColums(),
            (searchclient::SalixModuleMetaData::DataTypeColumns{
                {"Tel", "phone"}, {"Name", "text"}, {"Mobile", "phone"}}))
      << "a repeated field stands where it first came";
}

// The tribo block is well formed, but its record is lost too: one malformed block leaves the whole
// response without results. The failure is reported for helpa although it is neither enabled nor
// asked for.
TEST_F(KSSearchAPITest, TheDefaultParserFailsTheServiceOfAMalformedBlock) {
  reply(200, R"({"results":{"tribo":{"results":[{"id":"1"}]},"helpa":[{"entity_id":1}]}})");
  const auto call = searchWithTheDefaultParser(request());
  EXPECT_TRUE(call.onMainThread);
  EXPECT_FALSE(call.value.error.has_value());
  EXPECT_THAT(call.value.response->failedServices(), ElementsAre("helpa"));
  EXPECT_EQ(call.value.response->searchResults(), nullptr);
  EXPECT_THAT(listener->events(), ElementsAre("invalidSearchResponse helpa"));
}

// The request has no query object at all, and the parser gets an empty string for it. An empty
// results object counts as a valid reply, so the listener hears nothing.
TEST_F(KSSearchAPITest, ARequestWithoutQueryParsesForTheEmptyText) {
  reply(200, R"({"results":{}})");
  auto bare = searchclient::SearchRequestParams::SearchRequestParamsBuilder().setSearchType("all").build();
  const auto call = search(bare);
  EXPECT_EQ(parser->handed().at(0).query, "");
  EXPECT_EQ(parser->handed().at(0).reply, json::object());
  EXPECT_THAT(listener->events(), IsEmpty());
}

TEST_F(KSSearchAPITest, AMalformedServiceBlockIsAFailedServiceNotAnError) {
  // Makes the recording parser report salix as malformed. The reply has no such service, so the
  // name in failedServices() can only come from the parser.
  parser->malformedService = "salix";
  reply(200, kTwoServices.dump());
  const auto call = search(request());
  EXPECT_FALSE(call.value.error.has_value());
  EXPECT_TRUE(call.onMainThread);
  EXPECT_THAT(call.value.response->failedServices(), ElementsAre("salix"));
  EXPECT_EQ(call.value.response->searchResults(), nullptr);
  EXPECT_THAT(listener->events(), ElementsAre("invalidSearchResponse salix"));
}

class ReplyWithoutResults : public KSSearchAPITest, public ::testing::WithParamInterface<std::string> {};

// The reply is rejected as a whole before the parser is called, so the failure is reported for
// "all" and not for one service.
TEST_P(ReplyWithoutResults, IsAnInvalidResponseForAll) {
  reply(200, GetParam());
  const auto call = search(request());
  EXPECT_EQ(call.value.response, nullptr);
  ASSERT_TRUE(call.value.error.has_value());
  EXPECT_EQ(call.value.error->getErrorCode(), APIRequestErrorCode::INVALID_RESPONSE);
  EXPECT_EQ(call.value.error->getErrorCause(), "Failed to parse search response");
  EXPECT_TRUE(call.onMainThread);
  EXPECT_THAT(listener->events(), ElementsAre("invalidSearchResponse all"));
  EXPECT_THAT(parser->handed(), IsEmpty());
}

// Each value is valid JSON of the wrong shape: results as an array, an array around the object, a
// bare number, a misnamed key, and results as a string.
INSTANTIATE_TEST_SUITE_P(KSSearchAPI, ReplyWithoutResults,
                         ::testing::Values(R"({"results":[]})", R"([{"results":{}}])", "42",
                                           R"({"result":{}})", R"({"results":"none"})"));

// Unlike a reply that cannot be parsed, a failed request is answered off the main thread. The body
// "{}" would be an invalid response by itself; the unauthorized error shows that the status
// decides first.
TEST_F(KSSearchAPITest, TransportFailureKeepsItsCodeAndCause) {
  reply(401, "{}");
  const auto call = search(request());
  EXPECT_FALSE(call.onMainThread);
  ASSERT_TRUE(call.value.error.has_value());
  EXPECT_EQ(call.value.error->getErrorCode(), APIRequestErrorCode::UNAUTHORIZED_ACCESS);
  EXPECT_EQ(call.value.error->getErrorCause(), "Unauthorized access");
  EXPECT_THAT(listener->events(), ElementsAre("networkRequestFailed 401"));
  // A 401 makes the client consult the auth adapter once.
  EXPECT_EQ(adapter->logoutChecks, 1);
  const auto lines = consoleLines();
  ASSERT_FALSE(lines.empty());
  // The expected text stops before the elapsed time, which differs from run to run.
  EXPECT_THAT(lines.back(),
              ::testing::HasSubstr(" ::: MESSAGE ::: Error while fetching search results, time taken: "));
}

// The error code is the same as for a reply of the wrong shape; the listener event tells the two
// apart. Here reading the JSON itself fails, so no service is named.
TEST_F(KSSearchAPITest, AReplyNestedTooDeepIsUnreadableNotAStackOverflow) {
  searchclient::SearchClientKitConfig::setEnabledServices({"salix"});
  reply(200, R"({"results":{"salix":{"results":[{"id":"1","mod":"Leads","Notes":)" +
                 keyvanttest::nestedJSONArrays(keyvanttest::kOverflowingDepth) + "}]}}}");
  const auto call = searchWithTheDefaultParser(request());
  EXPECT_EQ(call.value.response, nullptr);
  ASSERT_TRUE(call.value.error.has_value());
  EXPECT_EQ(call.value.error->getErrorCode(), APIRequestErrorCode::INVALID_RESPONSE);
  EXPECT_THAT(listener->events(), ElementsAre("jsonDeserializationFailed"));
}

// Calls the api directly, because the search helper waits for a callback and expects one. With the
// client reset, the search ends before a request is sent, and the caller gets neither a response
// nor an error.
TEST_F(KSSearchAPITest, WithoutAConfiguredClientTheCallbackNeverRuns) {
  searchclient::KeloSearchClientKit::reset();
  searchclient::KSSearchAPI(parser).search(*request(), [outcomes = outcomes](auto response, auto error) {
    outcomes->record({std::move(response), std::move(error)});
  });
  drainMain();
  EXPECT_EQ(outcomes->count(), 0U);
  EXPECT_THAT(kelo.search().requests(), IsEmpty());
}

}  // namespace
}  // namespace searchclienttest
