/*
 * Exercises callout fetches and attachment downloads end to end, from the request builders through
 * the client to a local search server and back. A test seeds a reply under a service and its ids,
 * starts the call, and pumps until the completion has recorded one outcome. It then checks the
 * parsed record or file bytes, the error code and cause, the listener's events, the adapter's
 * logout checks and the request the server received. Seeds must be planted before the call, with
 * ids that match the request. Callout completions are expected on the main thread, attachment
 * completions off it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "localkelo/search/SearchService.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/net/NetworkRouting.h"
#include "platform/net/URLSessionConfiguration.h"
#include "search_client/Callout/AttachmentURLUtil.h"
#include "search_client/Callout/CalloutAPI.h"
#include "search_client/Callout/CalloutRequestParams.h"
#include "search_client/Callout/CalloutResponse.h"
#include "search_client/Callout/KSCalloutAPI.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_client/Model/Callout/CalloutReplyParser.h"
#include "tests/search_client/Recorder.h"
#include "tests/search_client/ScriptedAuthAdapter.h"
#include "tests/search_client/SearchClientFixture.h"

namespace searchclienttest {
namespace {

using searchclient::APIRequestError;
using searchclient::APIRequestErrorCode;
using searchclient::AttachmentURLUtil;
using searchclient::CalloutError;
using searchclient::CalloutResponse;
using CalloutParams = searchclient::CalloutRequestParams;
using ::testing::ElementsAre;

// A success carries a response and no error; a failure carries an error and a null response.
struct CalloutOutcome {
  std::shared_ptr<CalloutResponse> response;
  std::optional<CalloutError> error;
};

// On success the data and the HTTP response are set; on failure the error stands alone, even when
// the server did answer with a status.
struct AttachmentOutcome {
  // What the downloaded file held when the completion had it.
  std::optional<platform::Data> data;
  std::optional<platform::net::HTTPURLResponse> response;
  std::optional<APIRequestError> error;
};

// A service the client has no parser for; the callout screens name only the seven.
class UnknownServiceBuilder : public CalloutParams::CalloutRequestParamsBuilder {
 public:
  UnknownServiceBuilder() : CalloutRequestParamsBuilder("chartr") {}
};

// Attachment tests use this too, passing application/octet-stream in place of the JSON default.
localkelo::Response calloutSeed(int status, std::string body, std::string contentType = "application/json") {
  localkelo::Response response;
  response.status = status;
  response.body = std::move(body);
  response.contentType = std::move(contentType);
  return response;
}

// Both social-intranet hosts, as configured and as mapped for the user's data centre, lead to the
// local search server.
class KSCalloutAPITest : public SearchClientFixture {
 protected:
  static constexpr const char* kMappedTriboHost = "https://circlo-eu.kelo.test";

  // The adapter member is initialised before this body runs, so its rewrite can be set here, ahead
  // of the client's start. Both host names are routed to the search server's port on the loopback
  // address, so URLs that name them can be requested as they are.
  KSCalloutAPITest() {
    for (const auto* host : {"circlo.kelo.test", "circlo-eu.kelo.test"}) {
      EXPECT_TRUE(platform::net::NetworkRouting::shared().mapHost(host, "127.0.0.1", kelo.search().port()));
    }
    adapter->rewrites["https://circlo.kelo.test"] = kMappedTriboHost;
    startClient(adapter, searchclient::KSClientBuildType::debug);
  }

  // Each call makes its own recorder, so one test can fetch several times and still check that
  // every fetch completes once. Draining after the first outcome gives a duplicate completion the
  // chance to arrive before the count is checked.
  Recorder<CalloutOutcome>::Call fetch(std::shared_ptr<const CalloutParams> params) {
    auto outcomes = std::make_shared<Recorder<CalloutOutcome>>();
    searchclient::KeloSearchClientKit::sharedInstance()->getCalloutAPI()->fetchCalloutData(
        std::move(params),
        [outcomes](std::shared_ptr<CalloutResponse> response, std::optional<CalloutError> error) {
          outcomes->record({std::move(response), std::move(error)});
        });
    pumpUntil([&] { return outcomes->count() > 0; });
    drainMain();
    EXPECT_EQ(outcomes->count(), 1U);
    return outcomes->first();
  }

  // Takes the optional that the URL builders return. A missing URL fails the expectation, but the
  // download still runs with an empty string.
  Recorder<AttachmentOutcome>::Call download(const std::optional<std::string>& url) {
    EXPECT_TRUE(url.has_value());
    auto outcomes = std::make_shared<Recorder<AttachmentOutcome>>();
    searchclient::KeloSearchClientKit::sharedInstance()->getCalloutAPI()->fetchAttachmentData(
        url.value_or(""), [outcomes](std::optional<std::filesystem::path> location,
                                     std::optional<platform::net::HTTPURLResponse> response,
                                     std::optional<APIRequestError> error) {
          // The file is read inside the completion, so the tests do not rely on it lasting after
          // the callback returns. A read that yields nothing becomes empty data, so data without a
          // value means that no location was given.
          std::optional<platform::Data> data;
          if (location)
            data = platform::dataFromString(
                platform::AtomicFile::read(*location, searchclient::KSCalloutAPI::kMaximumAttachmentBytes).value_or(""));
          outcomes->record({std::move(data), std::move(response), std::move(error)});
        });
    pumpUntil([&] { return outcomes->count() > 0; });
    drainMain();
    EXPECT_EQ(outcomes->count(), 1U);
    return outcomes->first();
  }

  // The numbers have to agree with the seeds of the attachment tests: 31 is sent as msgId, 32 as
  // accId and 2 as atIndex.
  static std::optional<std::string> mailAttachmentURL(const std::string& name) {
    return AttachmentURLUtil::getMailAttachmentURL(
        AttachmentURLUtil::getMailAttachmentURLParams(31, 32, name, 2));
  }

  // The cast is to a reference, so a record of another service's type throws std::bad_cast and
  // fails the test. The result refers into the response that the call holds; keep the call in a
  // named variable for as long as the record is used.
  template <typename Record>
  static const Record& record(const Recorder<CalloutOutcome>::Call& call) {
    EXPECT_FALSE(call.value.error.has_value());
    return dynamic_cast<const Record&>(call.value.response->getCalloutData());
  }

  std::shared_ptr<ScriptedAuthAdapter> adapter = std::make_shared<ScriptedAuthAdapter>();
};

TEST_F(KSCalloutAPITest, EachServicesRecordArrivesOnTheMainQueue) {
  auto& search = kelo.searchService();
  // The ids of a seed are the ones that tell its request apart, in a fixed order: message 11 then
  // account 12 here. Not all setters count towards them. The lorra seed below is found by document
  // 41 alone, though its request also sets a wiki, a category and a type.
  search.setCalloutReply("quillos", {"11", "12"},
                         calloutSeed(200, R"({"content": "ImageDisplay", "to": "&lt;a&gt;"})"));
  search.setCalloutReply("tribo", {"21"}, calloutSeed(200, R"({"content": "<img src=\"/Image.do?i=1\">"})"));
  search.setCalloutReply("helpa", {"h1", "2"},
                         calloutSeed(200, R"({"result": {"Answer": "A", "Department": "D"}})"));
  search.setCalloutReply("lorra", {"41"}, calloutSeed(200, R"({"actualContent": "page", "wsName": "Ops"})"));
  search.setCalloutReply("salix", {"e1", "Deals"}, calloutSeed(200, R"({"impFields": {"Name": "Big"}})"));
  search.setCalloutReply("website", {"a1"},
                         calloutSeed(200, R"({"answer": "Yes", "oURL": "https://help.kelo.test/a1"})"));
  search.setCalloutReply("blastr", {"a+b@kelo.test"}, calloutSeed(200, R"({"CE": "a+b@kelo.test"})"));

  const auto quillo = fetch(CalloutParams::QuilloCalloutRequestParamsBuilder()
                                .setQuilloMsgID(11)
                                .setQuilloAccID(12)
                                .setQuilloAccType("2")
                                .build());
  EXPECT_TRUE(quillo.onMainThread);
  // Mail content is adapted while parsing: ImageDisplay becomes ImageDisplayForMobile, and the
  // escaped address &lt;a&gt; is decoded to <a>.
  EXPECT_EQ(record<searchclient::QuilloCallout>(quillo).content, "ImageDisplayForMobile");
  EXPECT_EQ(record<searchclient::QuilloCallout>(quillo).toAddresses, "<a>");
  EXPECT_FALSE(quillo.value.response->timeTaken().has_value());

  const auto tribo = fetch(
      CalloutParams::TriboCalloutRequestParamsBuilder().setTriboStreamID(21).setTriboNetworkID(22).build());
  // The relative image source becomes absolute on the mapped host, not the configured one, and
  // Image.do turns into ImageApi.do while its query i=1 is kept.
  EXPECT_EQ(record<searchclient::TriboCallout>(tribo).content,
            "<img src=\"https://circlo-eu.kelo.test/ImageApi.do?i=1\">");

  const auto helpa = fetch(CalloutParams::HelpaCalloutRequestParamsBuilder()
                               .setHelpaID("h1")
                               .setHelpaModule(2)
                               .setHelpaPortalID(3)
                               .build());
  // Department, nested under result in the reply, supplies the owner's name.
  EXPECT_EQ(record<searchclient::HelpaCallout>(helpa).ownerName, "D");

  const auto lorra = fetch(CalloutParams::LorraCalloutRequestParamsBuilder()
                               .setWikiDocID(41)
                               .setWikiID(1)
                               .setWikiCategoryID(2)
                               .setWikiType(3)
                               .build());
  EXPECT_EQ(record<searchclient::LorraCallout>(lorra).workSpaceName(), "Ops");

  const auto salix = fetch(CalloutParams::SalixCalloutRequestParamsBuilder()
                               .setSalixEntityID("e1")
                               .setSalixModule("Deals")
                               .build());
  // The members of the impFields object become a list of name and value pairs.
  EXPECT_THAT(record<searchclient::SalixCallout>(salix).impFields,
              ElementsAre(searchclient::SalixFieldData{"Name", "Big"}));

  const auto page = fetch(CalloutParams::HelpPageCalloutRequestParamsBuilder()
                              .setKBArticleID("a1")
                              .setHelpPagePortalID("p")
                              .build());
  EXPECT_EQ(record<searchclient::HelpPageCallout>(page).openingURL, "https://help.kelo.test/a1");

  // The plus of the e-mail id reaches the server as a plus, not as a blank.
  const auto blastr = fetch(CalloutParams::BlastrCalloutRequestParamsBuilder()
                                .setcampaignsModule("Contacts")
                                .setEmailID("a+b@kelo.test")
                                .build());
  // The lookup with at throws if the parser left the e-mail field out, so a missing entry fails
  // the test too.
  EXPECT_EQ(record<searchclient::BlastrCallout>(blastr).calloutFeilds.at(
                searchclient::BlastrCalloutProperties::Contact_Email),
            "a+b@kelo.test");

  // The last request is the blastr one, since the fetches run one after another.
  const auto request = kelo.search().requests().back();
  EXPECT_EQ(request.path, "/api/v1/callout");
  EXPECT_EQ(request.header("Authorization"), "Kelo-oauthtoken user-token");
  // This looks at the raw query because a decoded one would not show how the plus was sent. An
  // unescaped plus is commonly read as a blank in query strings, so it must travel as %2B.
  EXPECT_THAT(request.query, ::testing::HasSubstr("a%2Bb%40kelo.test"));
  // Seven successful fetches must leave the listener without a single event.
  EXPECT_THAT(listener->events(), ::testing::IsEmpty());
}

// Besides the error itself, a case states the listener events in order and how many logout checks
// the adapter must have counted.
struct CalloutFailureCase {
  std::string name;
  int status;
  std::string body;
  APIRequestErrorCode code;
  std::string cause;
  std::vector<std::string> events;
  int logoutChecks;
};

class FailedCallout : public KSCalloutAPITest, public ::testing::WithParamInterface<CalloutFailureCase> {};

// The same salix request is made for each case, so just the seeded status and body decide the
// outcome. The events are compared as a whole list, which also catches a failure reported twice.
TEST_P(FailedCallout, GivesOneError) {
  kelo.searchService().setCalloutReply("salix", {"e1", "Deals"},
                                       calloutSeed(GetParam().status, GetParam().body));
  const auto call = fetch(CalloutParams::SalixCalloutRequestParamsBuilder()
                              .setSalixEntityID("e1")
                              .setSalixModule("Deals")
                              .build());
  EXPECT_EQ(call.value.response, nullptr);
  ASSERT_TRUE(call.value.error.has_value());
  EXPECT_EQ(call.value.error->getErrorCode(), GetParam().code);
  EXPECT_EQ(call.value.error->getErrorCause(), GetParam().cause);
  EXPECT_EQ(listener->events(), GetParam().events);
  EXPECT_EQ(adapter->logoutChecks, GetParam().logoutChecks);
}

// Two cases share INVALID_RESPONSE but fail at different stages. An empty body cannot be parsed as
// JSON and raises jsonDeserializationFailed, while [1] parses and is then refused for not being an
// object, with an event that names the service. HTTP failures report their status in the event,
// and of these cases 401 alone leads to a logout check.
INSTANTIATE_TEST_SUITE_P(KSCalloutAPI, FailedCallout,
                         ::testing::Values(CalloutFailureCase{"ReplyNotAnObject",
                                                              200,
                                                              "[1]",
                                                              APIRequestErrorCode::INVALID_RESPONSE,
                                                              "Callout response is not valid",
                                                              {"invalidCalloutResponse salix"},
                                                              0},
                                           CalloutFailureCase{"Unauthorized",
                                                              401,
                                                              "{}",
                                                              APIRequestErrorCode::UNAUTHORIZED_ACCESS,
                                                              "Unauthorized access",
                                                              {"networkRequestFailed 401"},
                                                              1},
                                           CalloutFailureCase{"NotFound",
                                                              404,
                                                              "{}",
                                                              APIRequestErrorCode::NOT_FOUND,
                                                              "Resource not available on the server",
                                                              {"networkRequestFailed 404"},
                                                              0},
                                           CalloutFailureCase{"ServerError",
                                                              503,
                                                              "{}",
                                                              APIRequestErrorCode::SERVER_ERROR,
                                                              "Server error:",
                                                              {"networkRequestFailed 503"},
                                                              0},
                                           CalloutFailureCase{"EmptyBody",
                                                              200,
                                                              "",
                                                              APIRequestErrorCode::INVALID_RESPONSE,
                                                              "Could not parse the data as JSON",
                                                              {"jsonDeserializationFailed"},
                                                              0}),
                         [](const auto& info) { return info.param.name; });

// The reply is a well-formed object with status 200, so it is the service name that makes it
// invalid. The request still goes out with that name as its searchType; the refusal comes when the
// reply is handled.
TEST_F(KSCalloutAPITest, UnknownServiceIsAnInvalidResponseAfterInconsistentState) {
  kelo.searchService().setCalloutReply("chartr", {}, calloutSeed(200, R"({"content": "x"})"));
  const auto call = fetch(UnknownServiceBuilder().build());
  ASSERT_TRUE(call.value.error.has_value());
  EXPECT_EQ(call.value.error->getErrorCode(), APIRequestErrorCode::INVALID_RESPONSE);
  EXPECT_EQ(call.value.error->getErrorCause(), "Callout response is not valid");
  EXPECT_THAT(consoleLines().back(), ::testing::HasSubstr("Inconsistent State"));
  EXPECT_EQ(localkelo::SearchService::queryParameters(kelo.search().requests().back()).at("searchType"),
            "chartr");
}

// Both used to leave the screen waiting for ever.
TEST_F(KSCalloutAPITest, RequestWithoutServiceStillGoesOutAndCompletesOnce) {
  // No reply is seeded, so NOT_FOUND is the server's own answer. It shows that the request was
  // sent and not dropped for lacking a service.
  const auto call = fetch(CalloutParams::CalloutRequestParamsBuilder().build());
  ASSERT_TRUE(call.value.error.has_value());
  EXPECT_EQ(call.value.error->getErrorCode(), APIRequestErrorCode::NOT_FOUND);
  // The size is asserted first because front on an empty list would be undefined.
  ASSERT_EQ(kelo.search().requests().size(), 1U);
  EXPECT_EQ(kelo.search().requests().front().path, "/api/v1/callout");
}

TEST_F(KSCalloutAPITest, HelpaRequestWithoutModuleGivesAnEmptyRecord) {
  // The unset module appears among the ids as the text <null>, so the seed has to spell it that
  // way to be found. The reply has no result object, yet the fetch succeeds and gives a record
  // whose content is nullopt.
  kelo.searchService().setCalloutReply("helpa", {"h1", "<null>"},
                                       calloutSeed(200, R"({"actualContent": "full"})"));
  const auto call =
      fetch(CalloutParams::HelpaCalloutRequestParamsBuilder().setHelpaID("h1").setHelpaPortalID(3).build());
  const auto& helpa = record<searchclient::HelpaCallout>(call);
  EXPECT_EQ(helpa.content, std::nullopt);
}

TEST_F(KSCalloutAPITest, QuilloAttachmentComesBackByteForByteWithExactlySixParameters) {
  // All 256 byte values are used, zero included, so a download that stopped at a null byte or
  // converted the body as text would not compare equal.
  std::string everyByte;
  for (int value = 0; value < 256; ++value) everyByte.push_back(static_cast<char>(value));
  kelo.searchService().setAttachmentReply("31", "32", "a+b.pdf", "2",
                                          calloutSeed(200, everyByte, "application/octet-stream"));
  const auto call = download(mailAttachmentURL("a+b.pdf"));
  // Unlike callout data, an attachment is handed over off the main thread; a caller that updates
  // the screen has to switch queues itself.
  EXPECT_FALSE(call.onMainThread);
  // The streamed message is evaluated only when the assertion fails, which is exactly when there
  // is an error to dereference.
  ASSERT_FALSE(call.value.error.has_value()) << call.value.error->getErrorCause();
  ASSERT_TRUE(call.value.data.has_value());
  EXPECT_EQ(std::string(call.value.data->begin(), call.value.data->end()), everyByte);
  EXPECT_EQ(call.value.response->statusCode(), 200);

  const auto request = kelo.search().requests().back();
  EXPECT_EQ(request.path, "/api/v1/callout/attachments");
  const auto query = localkelo::SearchService::queryParameters(request);
  // Comparing the whole map makes an extra parameter fail as surely as a missing one. The accType
  // of 1 is not passed in by the test, so it comes from the code that builds the URL. The plus in
  // the file name survives the round trip.
  EXPECT_EQ(query, (std::map<std::string, std::string>{{"searchType", "quillos"},
                                                       {"msgId", "31"},
                                                       {"accId", "32"},
                                                       {"accType", "1"},
                                                       {"atName", "a+b.pdf"},
                                                       {"atIndex", "2"}}));
  EXPECT_EQ(request.header("Authorization"), "Kelo-oauthtoken user-token");
  EXPECT_EQ(request.header("Accept"), "application/json; charset=utf-8");
}

TEST_F(KSCalloutAPITest, TriboAttachmentOfSeveralMegabytesFromTheMappedHost) {
  // The body is 3145728 + 7 = 3145735 bytes long, so it is no whole number of power-of-two blocks.
  // Its pattern starts 0, 131, 11 and repeats every 251 bytes, so most lost or swapped blocks
  // would shift it and be noticed.
  std::string large(3 * 1024 * 1024 + 7, '\0');
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>((i * 131) % 251);
  kelo.searchService().setTriboAttachmentReply("51", "52",
                                               calloutSeed(200, large, "application/octet-stream"));
  const auto url =
      AttachmentURLUtil::getTriboAttachmentURL(AttachmentURLUtil::getTriboAttachmentURLParams(51, 52));
  // The builder has already put in the mapped host, and the two numbers become fileId and scopeID.
  // The download below uses this URL unchanged and reaches the local server through the host
  // mapping.
  EXPECT_EQ(url, "https://circlo-eu.kelo.test/circlo/viewFileApi.do?fileId=51&scopeID=52");
  const auto call = download(url);
  ASSERT_FALSE(call.value.error.has_value()) << call.value.error->getErrorCause();
  EXPECT_EQ(call.value.data->size(), large.size());
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing both multi-megabyte buffers.
  EXPECT_TRUE(std::string(call.value.data->begin(), call.value.data->end()) == large);
}

struct AttachmentFailureCase {
  std::string name;
  int status;
  APIRequestErrorCode code;
  std::string cause;
  int logoutChecks;
};

class FailedAttachment : public KSCalloutAPITest,
                         public ::testing::WithParamInterface<AttachmentFailureCase> {};

// The server did reply in these cases, but the completion gets neither a file nor the HTTP
// response, so callers must take the reason from the error. The listener hears of the failure
// once, with the status in the event text.
TEST_P(FailedAttachment, CompletesWithTheErrorAlone) {
  kelo.searchService().setAttachmentReply("31", "32", "f.txt", "2", calloutSeed(GetParam().status, "{}"));
  const auto call = download(mailAttachmentURL("f.txt"));
  EXPECT_FALSE(call.onMainThread);
  EXPECT_FALSE(call.value.data.has_value());
  EXPECT_FALSE(call.value.response.has_value());
  ASSERT_TRUE(call.value.error.has_value());
  EXPECT_EQ(call.value.error->getErrorCode(), GetParam().code);
  EXPECT_EQ(call.value.error->getErrorCause(), GetParam().cause);
  EXPECT_THAT(listener->events(), ElementsAre("networkRequestFailed " + std::to_string(GetParam().status)));
  EXPECT_EQ(adapter->logoutChecks, GetParam().logoutChecks);
}

// The codes, causes and logout checks match those of failed callouts with the same statuses, so
// both kinds of request treat HTTP failures alike.
INSTANTIATE_TEST_SUITE_P(
    KSCalloutAPI, FailedAttachment,
    ::testing::Values(AttachmentFailureCase{"Unauthorized", 401, APIRequestErrorCode::UNAUTHORIZED_ACCESS,
                                            "Unauthorized access", 1},
                      AttachmentFailureCase{"NotFound", 404, APIRequestErrorCode::NOT_FOUND,
                                            "Resource not available on the server", 0},
                      AttachmentFailureCase{"ServerError", 503, APIRequestErrorCode::SERVER_ERROR,
                                            "Server error:", 0}),
    [](const auto& info) { return info.param.name; });

// A file announced past the attachments' bound is refused before any of it comes; one within it is
// written whole, whatever the bound of parsed replies.
TEST_F(KSCalloutAPITest, AnAttachmentAnnouncedPastItsBoundIsTooLargeAndOnePastAParsedRepliesBoundArrives) {
  // The filler length stands in for a real body, so the test need not build one in memory. One
  // byte past the bound is 268435457; the error text names the bound itself, 268435456, which is
  // 256 * 1024 * 1024.
  localkelo::Response huge{200, "", "application/octet-stream", {}};
  huge.fillerBodyBytes = searchclient::KSCalloutAPI::kMaximumAttachmentBytes + 1;
  kelo.searchService().setAttachmentReply("31", "32", "huge.bin", "2", huge);
  const auto refused = download(mailAttachmentURL("huge.bin"));
  EXPECT_FALSE(refused.value.data.has_value());
  ASSERT_TRUE(refused.value.error.has_value());
  EXPECT_EQ(refused.value.error->getErrorCode(), APIRequestErrorCode::RESPONSE_TOO_LARGE);
  EXPECT_EQ(refused.value.error->getErrorCause(), "The file is larger than 268435456 bytes");

  // One byte more than a default session configuration allows for a response body. For this to
  // arrive, the attachments' bound has to stay above that default; lowering it below would turn
  // this half of the test into a refusal.
  localkelo::Response large{200, "", "application/octet-stream", {}};
  large.fillerBodyBytes = platform::net::URLSessionConfiguration().maximumResponseBodyBytes + 1;
  kelo.searchService().setAttachmentReply("31", "32", "large.bin", "2", large);
  const auto arrived = download(mailAttachmentURL("large.bin"));
  ASSERT_FALSE(arrived.value.error.has_value()) << arrived.value.error->getErrorCause();
  EXPECT_EQ(arrived.value.data->size(), *large.fillerBodyBytes);
}

// A file of no bytes is still a success: data is present and empty, which differs from the absent
// data of a failed download.
TEST_F(KSCalloutAPITest, EmptyAttachmentIsZeroBytes) {
  kelo.searchService().setTriboAttachmentReply("51", "52", calloutSeed(200, "", "application/octet-stream"));
  const auto call = download(
      AttachmentURLUtil::getTriboAttachmentURL(AttachmentURLUtil::getTriboAttachmentURLParams(51, 52)));
  ASSERT_FALSE(call.value.error.has_value());
  ASSERT_TRUE(call.value.data.has_value());
  EXPECT_TRUE(call.value.data->empty());
}

// The adapter is shared with the running client, so clearing its token here takes effect after the
// start. The failure has to come before any network traffic, which the empty request list
// confirms.
TEST_F(KSCalloutAPITest, AttachmentWithoutTokenFailsWithoutARequest) {
  adapter->token.reset();
  const auto call = download(mailAttachmentURL("f.txt"));
  ASSERT_TRUE(call.value.error.has_value());
  EXPECT_EQ(call.value.error->getErrorCode(), APIRequestErrorCode::TOKEN_FETCH_ERROR);
  EXPECT_EQ(call.value.error->getErrorCause(), "Error in fetching token");
  EXPECT_TRUE(kelo.search().requests().empty());
}

}  // namespace
}  // namespace searchclienttest
