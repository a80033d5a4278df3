/*
 * Drives the search API client against a local HTTP service and checks what is sent, what the
 * completion receives, and on which thread. Tests script the service's reply and the
 * authentication adapter, start the client, send a GET and wait until a recorder holds the
 * outcome. Decoded results arrive on the main thread, whereas the failures checked for their
 * thread arrive off it. Listener events and the adapter's counters show the side effects of a
 * reply.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "localkelo/search/InterimReply.h"
#include "localkelo/search/SearchSeedData.h"
#include "localkelo/search/SearchService.h"
#include "platform/foundation/Data.h"
#include "platform/net/HTTPURLResponse.h"
#include "platform/net/URLProtocol.h"
#include "platform/net/URLRequest.h"
#include "search_client/Config/SearchClientKitBenchmarkTimer.h"
#include "search_client/Config/SearchClientKitConfig.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_client/Model/Search/MetaData/SalixResultsMetaData.h"
#include "search_client/Networks/KSAPIClient.h"
#include "search_client/Networks/KSClientAuthAdapter.h"
#include "search_client/Utils/JSONKeyOrder.h"
#include "tests/search_client/Recorder.h"
#include "tests/search_client/ScriptedAuthAdapter.h"
#include "tests/search_client/SearchClientFixture.h"

namespace searchclienttest {
namespace {

using nlohmann::json;
using searchclient::APIRequestError;
using searchclient::APIRequestErrorCode;
using searchclient::KSAPIClient;
using searchclient::SearchAPIURLComponents;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// What one completion delivered: a decoded result or an error, with the other left empty in the
// replies tested here.
struct Outcome {
  std::optional<json> result;
  std::optional<APIRequestError> error;
};

// Sets only the status and body and leaves the other fields of the response at their defaults;
// tests that need special headers or a content type add them to the returned value.
localkelo::Response jsonReply(int status, std::string body) {
  localkelo::Response response;
  response.status = status;
  response.body = std::move(body);
  return response;
}

class KSAPIClientTest : public SearchClientFixture {
 protected:
  // Sends a GET of the search endpoint with these parameters and waits for its one completion.
  Recorder<Outcome>::Call get(const SearchAPIURLComponents::Parameters& parameters = searchParameters()) {
    // Callers must have started the client first: a request sent without a configuration is
    // dropped, and its completion does not come.
    send(parameters);
    pumpUntil([&] { return outcomes->count() > 0; });
    // The count is checked only after the main queue has been drained, so that a second completion
    // queued behind the first would be noticed.
    drainMain();
    EXPECT_EQ(outcomes->count(), 1U);
    return outcomes->first();
  }

  void send(const SearchAPIURLComponents::Parameters& parameters = searchParameters()) {
    // The completion holds its own shared pointer to the recorder. It therefore stays valid if it
    // runs late, and keeps writing to the same recorder even when a test swaps the member for
    // another one.
    KSAPIClient::sharedInstance()->taskForGETMethod(
        SearchAPIURLComponents("search.kelo.test", localkelo::SearchService::kSearchPath, parameters), 0.95F,
        [outcomes = outcomes](std::optional<json> result, std::optional<APIRequestError> error) {
          outcomes->record({std::move(result), std::move(error)});
        });
  }

  static SearchAPIURLComponents::Parameters searchParameters() {
    // Returns a new set on each call, so a test can add or replace parameters without touching the
    // others.
    return {
        {"services_list", "quillos"}, {"search_type", "all"}, {"is_scroll", "false"}, {"no_of_results", 25}};
  }

  // Replaces the search reply, so it has to be called before the request is sent.
  void reply(int status, std::string body) {
    kelo.searchService().setSearchReply(jsonReply(status, std::move(body)));
  }

  std::vector<localkelo::RecordedRequest> requests() { return kelo.search().requests(); }

  std::shared_ptr<Recorder<Outcome>> outcomes = std::make_shared<Recorder<Outcome>>();
  // Tests set the adapter's token, error and thread before the request, and read its counters
  // afterwards.
  std::shared_ptr<ScriptedAuthAdapter> adapter = std::make_shared<ScriptedAuthAdapter>();
};

TEST_F(KSAPIClientTest, SendsAnAuthenticatedGETWithTheAppsParameters) {
  startClient(adapter);
  auto parameters = searchParameters();
  // The client's own value must win over one given by the caller: "Android" goes in and "iOS" has
  // to arrive.
  parameters["appPlatform"] = "Android";
  // A bare "+" in a query is commonly read as a blank, so the plus signs arrive intact only if
  // they were percent-encoded.
  parameters["query"] = "c++ a+b@x";
  get(parameters);
  ASSERT_EQ(requests().size(), 1U);
  // requests() returns a temporary, so the entry is copied out before its fields are used.
  const auto request = requests().at(0);
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.path, "/api/v1/search");
  EXPECT_EQ(request.header("Authorization"), "Kelo-oauthtoken user-token");
  EXPECT_EQ(request.header("User-Agent"), "Keyvant/2.1(iOS 17.0;Phone)");
  EXPECT_EQ(request.header("Accept"), "application/json; charset=utf-8");
  EXPECT_EQ(request.header("Accept-Encoding"), "gzip");
  // No cookie may be sent; the identity travels in the Authorization header.
  EXPECT_EQ(request.header("Cookie"), std::nullopt);
  const auto query = localkelo::SearchService::queryParameters(request);
  EXPECT_EQ(query.at("appPlatform"), "iOS");
  EXPECT_EQ(query.at("appPackage"), kHostBundleIdentifier);
  EXPECT_EQ(query.at("query"), "c++ a+b@x");
  EXPECT_EQ(query.at("no_of_results"), "25");
}

TEST_F(KSAPIClientTest, NullParameterGoesAsThePlatformPrintsIt) {
  startClient(adapter);
  auto parameters = searchParameters();
  // A parameter whose value is null is not left out of the query; it arrives as the literal text
  // "<null>".
  parameters["men_user_kuid"] = platform::PropertyValue();
  get(parameters);
  EXPECT_EQ(localkelo::SearchService::queryParameters(requests().at(0)).at("men_user_kuid"), "<null>");
}

struct DecodedCase {
  std::string name;
  std::string body;
  json expected;
};

// Uses WithParamInterface instead of TestWithParam, since the fixture already derives from the
// test base class and a second copy of that base would be ambiguous.
class DecodedReply : public KSAPIClientTest, public ::testing::WithParamInterface<DecodedCase> {};

TEST_P(DecodedReply, ReachesTheCompletionOnTheMainQueue) {
  startClient(adapter);
  reply(200, GetParam().body);
  const auto call = get();
  EXPECT_TRUE(call.onMainThread);
  // The error's description is evaluated only when the assertion fails, which is just when there
  // is an error to read.
  ASSERT_FALSE(call.value.error.has_value()) << call.value.error->description();
  EXPECT_EQ(call.value.result, GetParam().expected);
  EXPECT_THAT(listener->events(), IsEmpty());
}

// A reply need not be an object or an array: a bare number or string is valid JSON and is passed
// on as it is.
INSTANTIATE_TEST_SUITE_P(
    KSAPIClient, DecodedReply,
    ::testing::Values(DecodedCase{"Object", R"({"results":{"a":[1]}})", json{{"results", {{"a", {1}}}}}},
                      DecodedCase{"Array", "[1,2]", json::array({1, 2})},
                      DecodedCase{"Number", "42", json(42)}, DecodedCase{"Text", R"("done")", json("done")}),
    [](const auto& info) { return info.param.name; });

// A full result page, which the server compresses since the client accepts gzip: the completion
// gets it decoded.
TEST_F(KSAPIClientTest, AGzipEncodedReplyIsDecoded) {
  startClient(adapter);
  const auto page = localkelo::SearchSeedData::resultPage("budget");
  reply(200, page);
  const auto call = get();
  ASSERT_FALSE(call.value.error.has_value()) << call.value.error->description();
  // Decoded as the parsers read it: the customer-relationship columns in the text's order.
  auto decoded = json::parse(page);
  // The client turns these columns into ordered pairs while decoding, so the expected value needs
  // the same step; a plain parse would hold sorted objects and compare unequal.
  searchclient::JSONKeyOrder::keepOrderOf(decoded, page, searchclient::SalixResultsMetaData::kDataTypeColumnsKey);
  EXPECT_EQ(call.value.result, decoded);
  EXPECT_THAT(listener->events(), IsEmpty());
  // The server may record its answer after the client has already completed, so this has to be
  // waited for separately.
  ASSERT_TRUE(pumpUntil([&] { return !kelo.search().answers().empty(); }));
  // Without this check the test would also pass on an uncompressed page and prove nothing about
  // decoding gzip.
  EXPECT_EQ(kelo.search().answers().back().header("Content-Encoding"), "gzip") << "the page came compressed";
}

// The time limit of every request as its task loads it, seen by a URL protocol that loads none.
class LoadedRequestTimeouts {
 public:
  // Registers a protocol under this class's type id. Its first function notes the time limit and
  // returns false to decline the request, so loading goes on as usual and the second function has
  // nothing to create.
  LoadedRequestTimeouts() {
    platform::net::URLProtocol::registerClass(
        {typeid(LoadedRequestTimeouts),
         [seen = seen_](const platform::net::URLRequest& request) {
           // The function may be called on a loading thread while the test reads the list, so both
           // sides take the lock.
           std::lock_guard lock(seen->mutex);
           seen->timeouts.push_back(request.timeoutInterval());
           return false;
         },
         [](const platform::net::URLRequest&, std::shared_ptr<platform::net::URLProtocolClient>) {
           return std::shared_ptr<platform::net::URLProtocol>();
         }});
  }
  // Ends the registration with the object's scope, so later tests are not observed. Copying is
  // disabled because each copy would unregister the same type id again.
  ~LoadedRequestTimeouts() { platform::net::URLProtocol::unregisterClass(typeid(LoadedRequestTimeouts)); }
  LoadedRequestTimeouts(const LoadedRequestTimeouts&) = delete;
  LoadedRequestTimeouts& operator=(const LoadedRequestTimeouts&) = delete;

  std::vector<std::chrono::milliseconds> timeouts() const {
    std::lock_guard lock(seen_->mutex);
    return seen_->timeouts;
  }

 private:
  struct Seen {
    std::mutex mutex;
    std::vector<std::chrono::milliseconds> timeouts;
  };
  // Shared with the registered function, which keeps the list alive on its own, even if a call is
  // still running when this object goes away.
  std::shared_ptr<Seen> seen_ = std::make_shared<Seen>();
};

TEST_F(KSAPIClientTest, EachRequestIsLoadedWithAFifteenSecondTimeLimit) {
  startClient(adapter);
  // Has to exist before the request is sent, since it sees only requests loaded while it is
  // registered.
  const LoadedRequestTimeouts loaded;
  get();
  // The list must hold exactly one entry, so this also shows that the request was offered to the
  // protocol once.
  EXPECT_THAT(loaded.timeouts(), ElementsAre(std::chrono::milliseconds(15'000)));
}

// The body cannot be decoded: the transport fails, and no JSON is tried.
TEST_F(KSAPIClientTest, AReplyThatOnlyClaimsGzipIsATransportError) {
  startClient(adapter);
  auto claimed = jsonReply(200, R"({"results":{}})");
  // The header announces gzip while the body is plain JSON, so decompression fails although the
  // bytes would parse.
  claimed.headers.emplace_back("Content-Encoding", "gzip");
  // A type the server library does not compress by itself.
  claimed.contentType = "application/json; charset=utf-8";
  kelo.searchService().setSearchReply(claimed);
  const auto call = get();
  ASSERT_TRUE(call.value.error.has_value());
  // The code is the one for transport failures, not INVALID_RESPONSE, and the listener hears no
  // jsonDeserializationFailed.
  EXPECT_EQ(call.value.error->getErrorCode(), APIRequestErrorCode::UNKNOWN_ERROR);
  EXPECT_THAT(listener->events(), IsEmpty());
}

// An empty result means that the case expects an error; the test derives that from this field, so
// there is no separate flag.
struct OtherStatusCase {
  std::string name;
  localkelo::Response reply;
  std::optional<json> result;
  std::vector<std::string> listenerEvents;
};

class OtherStatusReply : public KSAPIClientTest, public ::testing::WithParamInterface<OtherStatusCase> {};

// Informational replies before the final one are the HTTP stack's own; a redirection that reaches
// the transport is no failure: its body is decoded like any other.
TEST_P(OtherStatusReply, IsHandledAsItsFinalStatusSays) {
  startClient(adapter);
  kelo.searchService().setSearchReply(GetParam().reply);
  const auto call = get();
  EXPECT_EQ(call.value.result, GetParam().result);
  EXPECT_EQ(call.value.error.has_value(), !GetParam().result.has_value());
  EXPECT_EQ(listener->events(), GetParam().listenerEvents);
  // One request in total: interim replies cause no repeat, and the redirection statuses are not
  // followed.
  EXPECT_EQ(requests().size(), 1U);
}

// Only the final status decides: 103 followed by 503 is reported as 503. The 302 carries no
// Location, so its body is decoded like the others. The 304 is not reported as a failed request
// either; its body is empty, so the decoding fails and the listener gets
// jsonDeserializationFailed.
INSTANTIATE_TEST_SUITE_P(
    KSAPIClient, OtherStatusReply,
    ::testing::Values(
        OtherStatusCase{"ContinueThenTheReply",
                        localkelo::InterimReply::before(100, jsonReply(200, R"({"results":{"a":1}})")),
                        json{{"results", {{"a", 1}}}},
                        {}},
        OtherStatusCase{"EarlyHintsThenTheReply",
                        localkelo::InterimReply::before(103, jsonReply(200, R"({"results":{"b":2}})")),
                        json{{"results", {{"b", 2}}}},
                        {}},
        OtherStatusCase{"EarlyHintsThenAFailure",
                        localkelo::InterimReply::before(103, jsonReply(503, "{}")),
                        std::nullopt,
                        {"networkRequestFailed 503"}},
        OtherStatusCase{"MultipleChoicesWithABody",
                        jsonReply(300, R"(["first","second"])"),
                        json::array({"first", "second"}),
                        {}},
        OtherStatusCase{
            "FoundWithoutALocation", jsonReply(302, R"({"moved":false})"), json{{"moved", false}}, {}},
        OtherStatusCase{
            "NotModifiedHasNoBodyToDecode", jsonReply(304, ""), std::nullopt, {"jsonDeserializationFailed"}}),
    [](const auto& info) { return info.param.name; });

// A failing reply with the error, the listener events and the number of logout checks at the
// adapter that it must lead to.
struct FailureCase {
  std::string name;
  int status;
  std::string body;
  APIRequestErrorCode code;
  std::string cause;
  std::vector<std::string> listenerEvents;
  int logoutChecks;
};

class FailedReply : public KSAPIClientTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailedReply, MapsToItsCodeAndListenerEventOffTheMainQueue) {
  startClient(adapter);
  reply(GetParam().status, GetParam().body);
  const auto call = get();
  // Unlike decoded results, these failures do not arrive on the main thread, so a completion that
  // touches main-thread state must switch over itself.
  EXPECT_FALSE(call.onMainThread);
  EXPECT_FALSE(call.value.result.has_value());
  ASSERT_TRUE(call.value.error.has_value());
  EXPECT_EQ(call.value.error->getErrorCode(), GetParam().code);
  EXPECT_EQ(call.value.error->getErrorCause(), GetParam().cause);
  EXPECT_EQ(listener->events(), GetParam().listenerEvents);
  EXPECT_EQ(adapter->logoutChecks, GetParam().logoutChecks);
}

// Two paths lead to an error. A failing status gives networkRequestFailed with its number: 401 is
// unauthorised, 403 and 404 share NOT_FOUND, and 500 and 503 share SERVER_ERROR. A 200 or 204
// whose body is empty or is not complete JSON gives INVALID_RESPONSE and
// jsonDeserializationFailed. Of these cases only 401 makes the adapter check for a logout.
INSTANTIATE_TEST_SUITE_P(KSAPIClient, FailedReply,
                         ::testing::Values(FailureCase{"Unauthorized",
                                                       401,
                                                       "{}",
                                                       APIRequestErrorCode::UNAUTHORIZED_ACCESS,
                                                       "Unauthorized access",
                                                       {"networkRequestFailed 401"},
                                                       1},
                                           FailureCase{"Forbidden",
                                                       403,
                                                       "{}",
                                                       APIRequestErrorCode::NOT_FOUND,
                                                       "Resource not available on the server",
                                                       {"networkRequestFailed 403"},
                                                       0},
                                           FailureCase{"NotFound",
                                                       404,
                                                       "{}",
                                                       APIRequestErrorCode::NOT_FOUND,
                                                       "Resource not available on the server",
                                                       {"networkRequestFailed 404"},
                                                       0},
                                           FailureCase{"ServerError",
                                                       500,
                                                       "{}",
                                                       APIRequestErrorCode::SERVER_ERROR,
                                                       "Server error:",
                                                       {"networkRequestFailed 500"},
                                                       0},
                                           FailureCase{"Unavailable",
                                                       503,
                                                       "{}",
                                                       APIRequestErrorCode::SERVER_ERROR,
                                                       "Server error:",
                                                       {"networkRequestFailed 503"},
                                                       0},
                                           FailureCase{"EmptyBody",
                                                       200,
                                                       "",
                                                       APIRequestErrorCode::INVALID_RESPONSE,
                                                       "Could not parse the data as JSON",
                                                       {"jsonDeserializationFailed"},
                                                       0},
                                           FailureCase{"NoContent",
                                                       204,
                                                       "",
                                                       APIRequestErrorCode::INVALID_RESPONSE,
                                                       "Could not parse the data as JSON",
                                                       {"jsonDeserializationFailed"},
                                                       0},
                                           FailureCase{"NotJSON",
                                                       200,
                                                       "<html>",
                                                       APIRequestErrorCode::INVALID_RESPONSE,
                                                       "Could not parse the data as JSON",
                                                       {"jsonDeserializationFailed"},
                                                       0},
                                           FailureCase{"TruncatedJSON",
                                                       200,
                                                       R"({"results":)",
                                                       APIRequestErrorCode::INVALID_RESPONSE,
                                                       "Could not parse the data as JSON",
                                                       {"jsonDeserializationFailed"},
                                                       0}),
                         [](const auto& info) { return info.param.name; });

// A finished transfer without a body under a status that is no failure. The session delivers every
// finished transfer's body, an empty one included, so no server reply comes this way: the mapping
// is driven as the session's completion would drive it.
TEST_F(KSAPIClientTest, AFinishedTransferWithoutABodyIsNoDataWhileAnEmptyBodyIsOne) {
  startClient(adapter);
  const platform::net::HTTPURLResponse ok("https://search.kelo.test/api/v1/search", 200, {});
  searchclient::SearchClientKitBenchmarkTimer timer;
  // Both calls get the same 200 response and differ only in bodyArrived, so the flag alone decides
  // between "no data" and no failure. Neither may notify the listener or ask for a logout check.
  const auto missing = KSAPIClient::transferFailure(/*bodyArrived=*/false, ok, std::nullopt, *adapter, timer);
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->getErrorCode(), APIRequestErrorCode::INVALID_RESPONSE);
  EXPECT_EQ(missing->getErrorCause(), "No data was returned by the request!");
  EXPECT_FALSE(KSAPIClient::transferFailure(/*bodyArrived=*/true, ok, std::nullopt, *adapter, timer))
      << "an empty body is one, which the decoding then refuses";
  EXPECT_THAT(listener->events(), IsEmpty());
  EXPECT_EQ(adapter->logoutChecks, 0);
}

TEST_F(KSAPIClientTest, ServersRefusalOfTheTokenIsAnUnauthorisedAccess) {
  // The service expects a token other than the adapter's "user-token", so the refusal comes from
  // its own check and not from a scripted status.
  kelo.searchService().requireToken("another-token");
  startClient(adapter);
  const auto call = get();
  EXPECT_EQ(call.value.error->getErrorCode(), APIRequestErrorCode::UNAUTHORIZED_ACCESS);
  EXPECT_EQ(adapter->logoutChecks, 1);
}

TEST_F(KSAPIClientTest, BaseAdapterSendsTheEmptyToken) {
  // The base adapter stands in for a host that supplies no token of its own; the request is still
  // sent, with the header but an empty token.
  startClient(std::make_shared<searchclient::KSClientAuthAdapter>());
  const auto call = get();
  EXPECT_FALSE(call.value.error.has_value());
  EXPECT_EQ(requests().at(0).header("Authorization"), kEmptyTokenAsReceived);
}

TEST_F(KSAPIClientTest, TokenArrivingWithAnErrorIsStillUsed) {
  // Token and error arrive together. The token takes precedence, so the request is sent and the
  // error does not reach the completion.
  adapter->tokenError = platform::Error("passgate", 3);
  adapter->answersOffMainThread = true;
  startClient(adapter);
  const auto call = get();
  EXPECT_FALSE(call.value.error.has_value());
  EXPECT_EQ(requests().at(0).header("Authorization"), "Kelo-oauthtoken user-token");
}

TEST_F(KSAPIClientTest, WithoutATokenNothingIsSentAndTheAdaptersThreadHearsIt) {
  // With neither a token nor an error from the adapter, the client has to fail by itself, before
  // anything goes over the network.
  adapter->token.reset();
  // Answering off the main thread makes the next check meaningful: the completion runs on the
  // thread that delivered the answer, with no switch to the main queue.
  adapter->answersOffMainThread = true;
  startClient(adapter);
  const auto call = get();
  EXPECT_FALSE(call.onMainThread);
  EXPECT_EQ(call.value.error->getErrorCode(), APIRequestErrorCode::TOKEN_FETCH_ERROR);
  EXPECT_EQ(call.value.error->getErrorCause(), "Error in fetching token");
  EXPECT_THAT(requests(), IsEmpty());
  EXPECT_THAT(listener->events(), IsEmpty());
}

TEST_F(KSAPIClientTest, WithoutAConfigurationTheRequestIsDropped) {
  // Sent before the client is started, so there is no configuration yet. Its completion must not
  // run, neither now nor once the configuration exists.
  send();
  startClient(adapter);
  auto later = std::make_shared<Recorder<Outcome>>();
  // After the swap, "later" is the recorder of the dropped request and "outcomes" is a new one for
  // the request below, so the two cannot be confused.
  std::swap(later, outcomes);
  get();
  // A count of zero, with just one request at the server, shows that the early request was neither
  // completed nor held back and sent afterwards.
  EXPECT_EQ(later->count(), 0U);
  EXPECT_EQ(requests().size(), 1U);
}

TEST_F(KSAPIClientTest, HostThatMakesNoURLIsABadRequestAndSendsNothing) {
  startClient(adapter);
  KSAPIClient::sharedInstance()->taskForGETMethod(
      SearchAPIURLComponents("not a host", "/api/v1/search", {}), 0.95F,
      [outcomes = outcomes](std::optional<json> result, std::optional<APIRequestError> error) {
        outcomes->record({std::move(result), std::move(error)});
      });
  // Checked without pumping: the completion has already run by the time taskForGETMethod returns,
  // since the blanks in the host prevent a URL from being built.
  ASSERT_EQ(outcomes->count(), 1U);
  EXPECT_EQ(outcomes->first().value.error->getErrorCode(), APIRequestErrorCode::BAD_REQUEST);
  EXPECT_THAT(requests(), IsEmpty());
}

TEST_F(KSAPIClientTest, HostIsRewrittenByTheAdapterOncePerHost) {
  // The key is scheme and host without a path, so one answer can serve all requests to that host.
  adapter->rewrites["https://search.example"] = "https://search.kelo.test";
  startClient(adapter);
  // Both requests are sent without waiting in between, so the rewritten host has to be remembered
  // by the time the second asks for it.
  for (int i = 0; i < 2; ++i) {
    KSAPIClient::sharedInstance()->taskForGETMethod(
        SearchAPIURLComponents("search.example", "/api/v1/search", searchParameters()), 0.95F,
        [outcomes = outcomes](std::optional<json> result, std::optional<APIRequestError> error) {
          outcomes->record({std::move(result), std::move(error)});
        });
  }
  pumpUntil([&] { return outcomes->count() == 2; });
  EXPECT_FALSE(outcomes->first().value.error.has_value());
  EXPECT_EQ(requests().size(), 2U);
  // Two requests reached the server but only one question reached the adapter.
  EXPECT_EQ(adapter->rewriteQuestions, 1);
}

TEST_F(KSAPIClientTest, TransportFailureIsAnUnknownError) {
  startClient(adapter);
  // Writes the start of a JSON object and then throws, which breaks off the transfer after the
  // reply has begun. The client must report the broken transfer and not the incomplete JSON.
  kelo.search().handleStream("GET", "/api/v1/broken", "application/json",
                             [](const localkelo::RecordedRequest&, localkelo::StreamWriter& writer) {
                               writer.write(R"({"results":)");
                               throw std::runtime_error("connection dropped");
                             });
  KSAPIClient::sharedInstance()->taskForGETMethod(
      SearchAPIURLComponents("search.kelo.test", "/api/v1/broken", {}), 0.95F,
      [outcomes = outcomes](std::optional<json> result, std::optional<APIRequestError> error) {
        outcomes->record({std::move(result), std::move(error)});
      });
  pumpUntil([&] { return outcomes->count() > 0; });
  const auto call = outcomes->first();
  EXPECT_FALSE(call.onMainThread);
  EXPECT_EQ(call.value.error->getErrorCode(), APIRequestErrorCode::UNKNOWN_ERROR);
  // Only the beginning is compared, because the rest is the description of the underlying
  // transport error.
  EXPECT_THAT(call.value.error->getErrorCause(),
              ::testing::StartsWith("There was an error with your request: "));
  EXPECT_THAT(listener->events(), IsEmpty());
}

TEST_F(KSAPIClientTest, WarmUpOpensTheConnectionWithOnlyTheAuthorisation) {
  startClient(std::make_shared<searchclient::KSClientAuthAdapter>());
  searchclient::KeloSearchClientKit::sharedInstance()->warmupAPIClient();
  // The warm-up has no completion to wait for, so the test waits for the request to show up at the
  // server.
  pumpUntil([&] { return !requests().empty(); });
  const auto request = requests().at(0);
  EXPECT_EQ(request.path, "/api/warmup");
  EXPECT_EQ(request.query, "");
  EXPECT_EQ(request.header("Authorization"), kEmptyTokenAsReceived);
  // The warm-up carries neither the User-Agent nor the query parameters that a search request
  // gets.
  EXPECT_EQ(request.header("User-Agent"), std::nullopt);
}

TEST_F(KSAPIClientTest, WarmUpWithoutAConfigurationSendsNothing) {
  searchclient::KeloSearchClientKit::sharedInstance()->warmupAPIClient();
  // Gives a warm-up that was queued the chance to run while there is still no configuration.
  drainMain();
  startClient(adapter);
  get();
  // The later search is the only request received, so the warm-up was dropped and not postponed
  // until the client started.
  EXPECT_EQ(requests().size(), 1U);
  EXPECT_EQ(requests().at(0).path, "/api/v1/search");
}

TEST_F(KSAPIClientTest, ContactsFailureBecomesTheContactsError) {
  startClient(adapter);
  // Captured by reference in the completion, so the test has to wait for that completion before
  // the recorder goes out of scope.
  Recorder<std::optional<platform::Error>> errors;
  KSAPIClient::sharedInstance()->getUserContacts(
      KSAPIClient::RollaAPIParamKeys::FetchOrgContacts, 500, 250,
      [&errors](std::optional<json>, std::optional<platform::Error> error) { errors.record(error); });
  pumpUntil([&] { return errors.count() > 0; });
  const auto error = errors.first().value;
  ASSERT_TRUE(error.has_value());
  // The client's own error is wrapped in a platform error with a fixed domain and code; the
  // original cause survives only as the quoted part of the description.
  EXPECT_EQ(error->domain, "getUserContacts");
  EXPECT_EQ(error->code, 1);
  EXPECT_EQ(error->localizedDescription(),
            "Error while searching user contacts: 'Resource not available on the server'");
  const auto query = localkelo::SearchService::queryParameters(requests().at(0));
  EXPECT_EQ(requests().at(0).path, "/api/v1/widgetdata/servicedata");
  EXPECT_EQ(query.at("action"), "fetchOrgContacts");
  // The two numbers passed above arrive as the offset and the page size: 500 as "start" and 250 as
  // "limit".
  EXPECT_EQ(query.at("start"), "500");
  EXPECT_EQ(query.at("limit"), "250");
}

}  // namespace
}  // namespace searchclienttest
