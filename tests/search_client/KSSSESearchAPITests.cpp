/*
 * Runs the streamed search against a local server and checks what reaches the reply parser and the
 * three callbacks, in which order and on which thread. A test first scripts the server's reply,
 * then starts the search, then pumps the main queue until the recorders hold what it waits for. A
 * recording parser stands between the stream and the callbacks, so a test can compare the exact
 * JSON handed over. The StreamedPayload tests skip the network and pass one payload straight to
 * ServiceSearchResponse::fromDictionary, with either the recording or the default parser.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "localkelo/search/SearchService.h"
#include "search_client/Model/Search/MetaData/HelpaResultsMetaData.h"
#include "search_client/Model/Search/MetaData/SearchResultsMetaData.h"
#include "search_client/Model/Search/Results/HelpaResult.h"
#include "search_client/Model/Search/Results/SearchResult.h"
#include "search_client/Search/KSSSESearchAPI.h"
#include "search_client/Search/KSSearchReplyParser.h"
#include "search_client/Search/SearchQuery.h"
#include "search_client/Search/SearchRequestParams.h"
#include "search_client/Search/ServiceSearchResponse.h"
#include "tests/search_client/Recorder.h"
#include "tests/search_client/RecordingReplyParser.h"
#include "tests/search_client/ScriptedAuthAdapter.h"
#include "tests/search_client/SearchClientFixture.h"
#include "tests/support/NestedJSON.h"

namespace searchclienttest {
namespace {

using nlohmann::json;
using searchclient::SearchError;
using searchclient::ServiceSearchResponse;
using Ending = localkelo::SearchService::EventStream::Ending;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Tests compare this block whole with the JSON the parser was handed, so its content only has to
// be recognisable: an array of two records and one metadata object.
const json kQuilloBlock = {{"results", {{{"entity_id", "m1"}}, {{"entity_id", "m2"}}}},
                           {"meta_data", {{"mail_account", {{"account_id", "7"}}}}}};

// Frames a payload as one server-sent event. dump() without an indent gives a single line and
// escapes newlines inside strings, so the payload fits one data field, and the blank line is what
// ends the event.
std::string serviceEvent(const json& payload) {
  return "event: searchResults\ndata: " + payload.dump() + "\n\n";
}

// The data here is plain text and not JSON, so completion has to be recognised by the event name.
const std::string kCompleted = "event: searchReqCompleted\ndata: done\n\n";

// What the streamed search's three callbacks received, in order.
struct Callbacks {
  // Holds callback names across all three kinds, which the two typed recorders below cannot show,
  // since each knows only its own calls.
  Recorder<std::string> order;
  Recorder<std::shared_ptr<ServiceSearchResponse>> results;
  Recorder<std::optional<SearchError>> errors;

  // The lambdas capture this, so the object must stay at its address while the api can still call
  // back. Each one records its name before its value: once a value has been recorded, its name is
  // already in the order list.
  void attachTo(searchclient::KSSSESearchAPI& api) {
    api.onServiceResult([this](std::shared_ptr<ServiceSearchResponse> response) {
      order.record("result");
      results.record(std::move(response));
    });
    api.onSearchComplete([this] { order.record("complete"); });
    api.onError([this](std::optional<SearchError> error) {
      order.record("error");
      errors.record(std::move(error));
    });
  }

  std::vector<std::string> names() const {
    std::vector<std::string> names;
    for (const auto& call : order.calls()) names.push_back(call.value);
    return names;
  }
};

class KSSSESearchAPITest : public SearchClientFixture {
 protected:
  // The members below are initialised before this body runs, so api already exists when the
  // callbacks are attached, and they are in place before a test can start a search.
  KSSSESearchAPITest() {
    startClient(std::make_shared<ScriptedAuthAdapter>());
    callbacks.attachTo(*api);
  }

  // Must be called before search(), since it sets what the server will answer. Each chunk is raw
  // stream text, which lets a test send data that is no valid event payload.
  void stream(std::vector<std::string> chunks, Ending ending = Ending::complete) {
    kelo.searchService().setEventStream({std::move(chunks), ending});
  }

  // Asks for two services. What comes back depends on the scripted stream alone, so a test may
  // well stream a service that is not in this list.
  void search() {
    auto query = std::make_shared<searchclient::SearchQuery>();
    query->setQuery("report");
    api->search(*searchclient::SearchRequestParams::SSESearchRequestParamsBuilder()
                     .setSearchQuery(query)
                     .setServicesToSearch({"quillos", "helpa"})
                     .setSearchType("all")
                     .build());
  }

  // Shared with the api so that a test can script the block it returns and read what it was
  // handed. It must stay declared before api, which is built from it.
  std::shared_ptr<RecordingReplyParser> parser = std::make_shared<RecordingReplyParser>();
  std::shared_ptr<searchclient::KSSSESearchAPI> api = std::make_shared<searchclient::KSSSESearchAPI>(parser);
  Callbacks callbacks;
};

// The server writes a further service event only once the completion has run, and goes on writing
// it until the client has gone: it never reaches the parser or the callbacks.
TEST_F(KSSSESearchAPITest, EachServiceEventReachesTheParserAndTheCallbackThenTheStreamCompletes) {
  // The same pointer is compared at the end of the test. shared_ptr equality compares addresses,
  // so this shows that the parser's own object is passed through and not a copy.
  parser->streamedBlock.metaData = std::make_shared<searchclient::SearchResultsMetaData>("7", std::nullopt);
  // The handler below holds a shared future and a shared flag, and no reference to a local of the
  // test, so it can still run after a failed assertion has ended the test.
  auto completionRan = std::make_shared<std::promise<void>>();
  auto clientGone = std::make_shared<std::atomic<bool>>(false);
  kelo.search().handleStream(
      "GET", localkelo::SearchService::kStreamingSearchPath, "text/event-stream",
      [completed = completionRan->get_future().share(), clientGone](const localkelo::RecordedRequest&,
                                                                    localkelo::StreamWriter& writer) {
        // Result and completion go out in one write, so the client has to split two events that
        // may arrive together.
        writer.write(serviceEvent({{"service_name", "quillos"}, {"search_result", kQuilloBlock}}) +
                     kCompleted);
        // Blocks the handler until the test has seen both callbacks, which puts the next event
        // definitely after the completion.
        completed.wait();
        // A false return from write is the sign that the client has closed the connection. A
        // client that kept the stream open would keep this loop going, and the wait on clientGone
        // would fail.
        while (writer.write(serviceEvent({{"service_name", "helpa"}, {"search_result", json::object()}}))) {
        }
        *clientGone = true;
      });
  search();
  // The result is kept and asserted only after set_value(), so the handler is released even when
  // the callbacks did not arrive in time.
  const bool completedOnce = pumpUntil([&] { return callbacks.order.count() == 2; });
  completionRan->set_value();
  ASSERT_TRUE(completedOnce);
  ASSERT_TRUE(pumpUntil([&] { return clientGone->load(); })) << "the stream stays open after its completion";
  // Gives a callback queued by a late helpa event the chance to run, so that it would show up in
  // the exact list compared next.
  drainMain();
  EXPECT_THAT(callbacks.names(), ElementsAre("result", "complete"));
  for (const auto& call : callbacks.order.calls()) EXPECT_TRUE(call.onMainThread);
  // One entry, though the handler tried to write at least one helpa event: what came after the
  // completion was not parsed.
  const auto handed = parser->handed();
  ASSERT_EQ(handed.size(), 1U);
  // For a streamed block the recorded query is the service name, not the search text "report".
  EXPECT_EQ(handed[0].query, "quillos");
  EXPECT_EQ(handed[0].reply, kQuilloBlock);
  const auto response = callbacks.results.first().value;
  EXPECT_EQ(response->serviceName(), "quillos");
  EXPECT_EQ(response->serviceMetaData(), parser->streamedBlock.metaData);
  const auto request = kelo.search().requests().at(0);
  EXPECT_EQ(request.path, "/api/v1/ssesearch");
  EXPECT_EQ(localkelo::SearchService::queryParameters(request).at("query"), "report");
}

// The status is 500, yet the callback gets UNKNOWN_ERROR with a fixed text. The error is the only
// call: no completion follows a failed stream.
TEST_F(KSSSESearchAPITest, AFailingStreamIsAnUnknownError) {
  localkelo::Response failure;
  failure.status = 500;
  kelo.searchService().setEventStreamReply(failure);
  search();
  // Waiting on errors is enough to read the names as well, because "error" goes into the order
  // list first.
  pumpUntil([&] { return callbacks.errors.count() > 0; });
  const auto error = callbacks.errors.first().value;
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->getErrorCode(), searchclient::APIRequestErrorCode::UNKNOWN_ERROR);
  EXPECT_EQ(error->getErrorCause(), "There was an error with your request");
  EXPECT_THAT(callbacks.names(), ElementsAre("error"));
}

// A line that starts with a colon is a comment in an event stream and makes no event. The stream
// then ends with no completion event, and neither a completion nor an error is reported for it.
TEST_F(KSSSESearchAPITest, AStreamThatEndsWithoutCompletionCallsNothing) {
  stream({": nothing to say\n\n"});
  search();
  // There is no callback to wait for, so the test waits for the request to arrive and then drains
  // the main queue.
  pumpUntil([&] { return !kelo.search().requests().empty(); });
  drainMain();
  EXPECT_THAT(callbacks.names(), IsEmpty());
}

// The parameter is the raw text of the data field. It is not a json value, because one of the
// cases cannot be parsed at all.
class UnreadablePayload : public KSSSESearchAPITest, public ::testing::WithParamInterface<std::string> {};

// The bad event comes first, so the jabbro result and the completion can arrive only if the client
// carries on after it. The two expected calls both belong to the later events; the bad one causes
// neither a result nor an error.
TEST_P(UnreadablePayload, IsLoggedAndTheStreamGoesOn) {
  stream({"event: searchResults\ndata: " + GetParam() + "\n\n",
          serviceEvent({{"service_name", "jabbro"}, {"search_result", json::object()}}), kCompleted});
  search();
  pumpUntil([&] { return callbacks.order.count() == 2; });
  EXPECT_THAT(callbacks.names(), ElementsAre("result", "complete"));
  EXPECT_EQ(callbacks.results.first().value->serviceName(), "jabbro");
  // Exactly one line: the bad payload is logged once, and the two good events add nothing.
  const auto lines = consoleLines();
  ASSERT_EQ(lines.size(), 1U);
  EXPECT_THAT(
      lines[0],
      HasSubstr(" ::: MESSAGE ::: Failed to parse SSE search response with event name: searchResults"));
}

// The cases fail at different depths: text that is no JSON, JSON that is an array or a string
// where an object is needed, an object whose search_result is an array, and a record with an array
// nested kOverflowingDepth levels deep. The closing text of the last one ends the record, the
// results, the block and the payload.
INSTANTIATE_TEST_SUITE_P(KSSSESearchAPI, UnreadablePayload,
                         ::testing::Values("not json", R"(["quillos"])", R"("quillos")",
                                           R"({"service_name":"helpa","search_result":[]})",
                                           R"({"service_name":"salix","search_result":{"results":[{"id":"1","Notes":)" +
                                               keyvanttest::nestedJSONArrays(keyvanttest::kOverflowingDepth) +
                                               "}]}}"));

class StreamedPayload : public SearchClientFixture {
 protected:
  // The outcome is a variant of a response or a SearchResponseFormatError. Tests read it with
  // std::get, which throws when the other one is held, so a wrong kind of outcome fails the test.
  ServiceSearchResponse::Outcome parse(const json& payload) {
    return ServiceSearchResponse::fromDictionary(payload, parser);
  }

  RecordingReplyParser parser;
};

// A missing name is not a format error: the outcome is still a response, but the block beside it
// goes unread.
TEST_F(StreamedPayload, WithoutServiceNameLeavesEveryFieldAbsent) {
  const auto outcome = parse({{"search_result", kQuilloBlock}});
  const auto& response = std::get<std::shared_ptr<ServiceSearchResponse>>(outcome);
  EXPECT_FALSE(response->serviceName().has_value());
  EXPECT_FALSE(response->searchResults().has_value());
  EXPECT_EQ(response->serviceMetaData(), nullptr);
  EXPECT_THAT(parser.handed(), IsEmpty());
}

class NotStreamedService : public StreamedPayload, public ::testing::WithParamInterface<std::string> {};

// The result list is present but empty here, unlike the absent list of a payload without a name.
// The block is valid and would parse for quillos, so the name alone decides that the parser is not
// called.
TEST_P(NotStreamedService, KeepsItsNameWithNoResults) {
  const auto outcome = parse({{"service_name", GetParam()}, {"search_result", kQuilloBlock}});
  const auto& response = std::get<std::shared_ptr<ServiceSearchResponse>>(outcome);
  EXPECT_EQ(response->serviceName(), GetParam());
  EXPECT_THAT(*response->searchResults(), IsEmpty());
  EXPECT_THAT(parser.handed(), IsEmpty());
  EXPECT_THAT(consoleLines().at(0), HasSubstr("Unknown service encountered, service name: " + GetParam()));
}

// The last values are near misses: "quillos_1_2" shows that a suffix is not stripped, and
// "Quillos" that case matters.
INSTANTIATE_TEST_SUITE_P(ServiceSearchResponse, NotStreamedService,
                         ::testing::Values("vaulto", "rereverov", "blastr", "ledgr", "billr", "quillos_1_2",
                                           "all", "Quillos"));

// Covers a block of the wrong type and, with website, no block at all. The error keeps the name as
// sent, "helpa", while its message uses the form "Helpa".
TEST_F(StreamedPayload, AStreamedServiceWhoseBlockIsNoObjectFails) {
  const auto outcome = parse({{"service_name", "helpa"}, {"search_result", json::array()}});
  const auto& failure = std::get<searchclient::SearchResponseFormatError>(outcome);
  EXPECT_EQ(failure.serviceName(), "helpa");
  EXPECT_EQ(failure.errorMsg(), "Invalid Search Response Format for Helpa Service");
  EXPECT_TRUE(
      std::holds_alternative<searchclient::SearchResponseFormatError>(parse({{"service_name", "website"}})));
}

// An empty results array is enough to be handed over. The final count of 12 equals the number of
// names, so a service that was accepted but skipped the parser would be noticed.
TEST_F(StreamedPayload, EveryStreamedServiceIsHandedToTheParser) {
  for (const auto* service : {"quillos", "jabbro", "tribo", "personalContacts", "staffa", "documents",
                              "helpa", "salix", "lorra", "website", "buildr", "chartr"}) {
    const auto outcome = parse({{"service_name", service}, {"search_result", {{"results", json::array()}}}});
    EXPECT_TRUE(std::holds_alternative<std::shared_ptr<ServiceSearchResponse>>(outcome)) << service;
  }
  EXPECT_EQ(parser.handed().size(), 12U);
}

struct DefaultParsedCase {
  // Becomes part of the test's name, so it must be unique in the suite and hold no spaces or
  // punctuation.
  std::string name;
  std::string payload;
  // Compared in order and in number; an empty list means that no record may survive.
  std::vector<std::string> entityIDs;
  std::string metaDataAccount;  // empty: no metadata
};

class DefaultParsedPayload : public StreamedPayload,
                             public ::testing::WithParamInterface<DefaultParsedCase> {};

// Uses the default parser in place of the fixture's recording one, so records and metadata are
// really built from the payload.
TEST_P(DefaultParsedPayload, HoldsTheServicesRecordsAndMetaData) {
  const searchclient::KSSearchReplyParser defaultParser;
  const auto outcome = ServiceSearchResponse::fromDictionary(json::parse(GetParam().payload), defaultParser);
  const auto& response = std::get<std::shared_ptr<ServiceSearchResponse>>(outcome);
  std::vector<std::string> entityIDs;
  for (const auto& record : *response->searchResults()) entityIDs.push_back(record->entityID());
  EXPECT_THAT(entityIDs, ::testing::ElementsAreArray(GetParam().entityIDs));
  if (GetParam().metaDataAccount.empty()) {
    EXPECT_EQ(response->serviceMetaData(), nullptr);
  } else {
    ASSERT_NE(response->serviceMetaData(), nullptr);
    EXPECT_EQ(response->serviceMetaData()->accountID(), GetParam().metaDataAccount);
  }
}

// In the mail case the second record has no account_id and is dropped, leaving "1", and the
// account is the mail address. The chartr payload carries metadata, yet none is expected. In the
// tribo case the number 2 among the results costs the whole list, record "1" included, while the
// metadata with "n" is still read.
INSTANTIATE_TEST_SUITE_P(KSSearchReplyParser, DefaultParsedPayload,
                         ::testing::Values(DefaultParsedCase{"MailWithItsAccount",
                                                             R"({"service_name": "quillos", "search_result": {
            "results": [{"message_id": "1", "account_id": "2"}, {"message_id": "3"}],
            "meta_data": {"mail_account": {"emailAddr": "me@mail.test", "displayName": "Me"}}}})",
                                                             {"1"},
                                                             "me@mail.test"},
                                           DefaultParsedCase{"ReportingMetaDataIsNotRead",
                                                             R"({"service_name": "chartr", "search_result": {
            "results": [{"vId": "5"}], "meta_data": {"workspace_id": "7", "workspace_name": "W"}}})",
                                                             {"5"},
                                                             ""},
                                           DefaultParsedCase{"ItemsThatAreNotAllObjects",
                                                             R"({"service_name": "tribo", "search_result": {
            "results": [{"id": "1"}, 2], "meta_data": {"network_id": "n", "network_name": "N"}}})",
                                                             {},
                                                             "n"}),
                         [](const auto& info) { return info.param.name; });

// Covers the whole path from stream to typed records. It needs its own api and its own Callbacks,
// because the fixture's pair is bound to the recording parser.
TEST_F(KSSSESearchAPITest, TheDefaultParserDeliversEachServicesRecordsOnTheMainQueue) {
  auto defaultAPI = std::make_shared<searchclient::KSSSESearchAPI>();
  Callbacks received;
  received.attachTo(*defaultAPI);
  // The first row has a numeric entity_id, which is accepted. The second has only a module_id and
  // is dropped, so one record remains and the listener hears of one failure.
  const json block = {
      {"results", {{{"entity_id", 7}, {"module_id", "1"}, {"CASESUBJECT", "Printer"}}, {{"module_id", "1"}}}},
      {"meta_data",
       {{"department_id", "3"}, {"department_name", "IT"}, {"portal_id", "p"}, {"portal_name", "Desk"}}}};
  stream({serviceEvent({{"service_name", "helpa"}, {"search_result", block}}), kCompleted});
  auto query = std::make_shared<searchclient::SearchQuery>();
  query->setQuery("printer");
  defaultAPI->search(*searchclient::SearchRequestParams::SSESearchRequestParamsBuilder()
                          .setSearchQuery(query)
                          .setServicesToSearch({"helpa"})
                          .setSearchType("helpa")
                          .build());
  pumpUntil([&] { return received.order.count() == 2; });
  EXPECT_THAT(received.names(), ElementsAre("result", "complete"));
  const auto call = received.results.first();
  EXPECT_TRUE(call.onMainThread);
  const auto& records = *call.value->searchResults();
  ASSERT_EQ(records.size(), 1U);
  const auto ticket = std::dynamic_pointer_cast<searchclient::HelpaResult>(records[0]);
  ASSERT_NE(ticket, nullptr);
  EXPECT_EQ(ticket->helpaTitle(), "Printer");
  // The word "tickets" is nowhere in the payload; the parser derives it for this row, whose
  // module_id is "1".
  EXPECT_EQ(ticket->getModuleName(), "tickets");
  const auto metaData =
      std::dynamic_pointer_cast<searchclient::HelpaResultsMetaData>(call.value->serviceMetaData());
  ASSERT_NE(metaData, nullptr);
  EXPECT_EQ(metaData->departmentName(), "IT");
  EXPECT_THAT(listener->events(), ElementsAre("failedToParseSpecificSearchResult helpa"));
}

}  // namespace
}  // namespace searchclienttest
