/*
 * Exercises the search server's endpoints over HTTP: search, streaming search, related products,
 * warm-up, widget data, service data, callouts and file downloads. A test seeds replies or token
 * rules on the service, then get() sends one request and pumps the main queue until the answer is
 * in. Tables cover the refusals, where 401 stands for the token, 403 for missing scopes, 400 for
 * bad or missing parameters and 404 for a well-formed request with nothing seeded. Token tests
 * also go through the accounts service, whose grants and revocations the search server takes into
 * account. The query parser is tested directly, without a request.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "localkelo/LocalKelo.h"
#include "localkelo/accounts/AccountsService.h"
#include "localkelo/accounts/TokenStore.h"
#include "localkelo/search/SearchService.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLSession.h"
#include "tests/support/LocalKeloFixture.h"

namespace localkelo {
namespace {

using ::testing::ElementsAre;

// A search with the parameters the server insists on; the refusal table leaves some of them out to
// get a 400.
constexpr const char* kSearchQuery =
    "?services_list=quillos&search_type=all&is_scroll=false&no_of_results=25&appPlatform=iOS&appPackage=com."
    "kelo.app";

// The two application parameters, with the question mark, so that further parameters can be
// appended after an ampersand.
constexpr const char* kAppInfo = "?appPlatform=iOS&appPackage=p";

// The parameters have to begin with an ampersand, as they follow the query that kAppInfo has
// already opened. An empty text makes a request without an action.
std::string serviceData(const std::string& parameters) {
  return std::string(SearchService::kServiceDataPath) + kAppInfo + parameters;
}

struct SearchExchange {
  // Stays 0 when no response came, for example because the connection failed, so it cannot be
  // mistaken for an HTTP status.
  int status = 0;
  std::string body;
  // Empty when the reply has no such header, which is how a test sees that a reply was not
  // compressed.
  std::optional<std::string> contentEncoding;
  std::optional<platform::Error> error;
};

class SearchServiceTest : public testsupport::LocalKeloFixture {
 protected:
  // One GET to the search server, as an app sends it; waits for the answer.
  SearchExchange get(const std::string& target, std::optional<std::string> token = "token",
                     const std::vector<std::pair<std::string, std::string>>& headers = {}) {
    platform::net::URLRequest request(urlFor(kelo.search(), target));
    // Without a value, no Authorization header is sent at all. An empty token still sends the
    // header with its scheme, which is a different case for the server.
    if (token) request.setValue("Kelo-oauthtoken " + *token, "Authorization");
    for (const auto& [name, value] : headers) request.setValue(value, name);
    // Shared between this function and the callback, so the storage still exists if the callback
    // runs after the wait has ended.
    auto exchange = std::make_shared<std::optional<SearchExchange>>();
    session
        ->dataTask(request,
                   [exchange](auto data, auto response, auto error) {
                     // Filled in locally and stored as a whole at the end, so the waiting
                     // condition becomes true just when the fields are set.
                     SearchExchange received;
                     // A failed connection can leave the response null, so the status and the
                     // header are read just when there is one.
                     if (response) received.status = response->statusCode();
                     if (data) received.body = platform::stringFromData(*data);
                     if (response)
                       received.contentEncoding = response->valueForHTTPHeaderField("Content-Encoding");
                     received.error = error;
                     *exchange = received;
                   })
        ->resume();
    // The session delivers its callback on the main queue, which runs while this pumps. Blocking
    // this thread instead would keep the callback from running.
    pumpUntil([&] { return exchange->has_value(); });
    // If the wait ends without an answer, the caller gets an exchange with status 0 and its
    // expectations fail, where reading an empty optional would be undefined.
    return exchange->value_or(SearchExchange{});
  }

  // Callbacks go to the main queue, the one the tests pump, so they run on the test's own thread
  // and the result needs no lock.
  std::shared_ptr<platform::net::URLSession> session =
      platform::net::URLSession::sessionWithConfiguration({}, nullptr, platform::DispatchQueue::main());
};

TEST_F(SearchServiceTest, AnswersASearchWithTheSeededReply) {
  Response reply;
  reply.body = R"({"results":{"quillos":{"results":[]}}})";
  kelo.searchService().setSearchReply(reply);
  const auto exchange = get(std::string(SearchService::kSearchPath) + kSearchQuery);
  EXPECT_EQ(exchange.status, 200);
  // Both sides are parsed, so spacing and the order of keys do not matter.
  EXPECT_EQ(nlohmann::json::parse(exchange.body), nlohmann::json::parse(reply.body));
}

TEST_F(SearchServiceTest, StartsWithAnEmptySearchAndNoRelatedProducts) {
  // Nothing has been seeded, so this is the server's starting reply: a results object without
  // blocks, and below a related-products list without entries.
  EXPECT_EQ(nlohmann::json::parse(get(std::string(SearchService::kSearchPath) + kSearchQuery).body),
            nlohmann::json::parse(R"({"results":{}})"));
  const auto related =
      get(std::string(SearchService::kRelatedProductsPath) +
          "?is_ks=true&no_of_results=70&start=0&type=2&site_name=kelo&query=x&appPlatform=iOS&appPackage=p");
  EXPECT_EQ(nlohmann::json::parse(related.body),
            nlohmann::json::parse(R"({"service_name":"appsearch","result_objects":[]})"));
}

struct RefusalCase {
  std::string name;
  std::string target;
  // No value means a request without an Authorization header, as opposed to one with the wrong
  // token.
  std::optional<std::string> token;
  int status;
};

class RefusedRequest : public SearchServiceTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedRequest, GetsItsStatus) {
  // From here on any other token gets a 401. Without this call, the cases with the token "other"
  // would be accepted.
  kelo.searchService().requireToken("token");
  EXPECT_EQ(get(GetParam().target, GetParam().token).status, GetParam().status);
}

// The encoded %3Cnull%3E reads as <null>, which counts as a missing value for an account or a
// search type. Action names are case-sensitive, so FetchUserAvailability is unknown. The last case
// is well formed but has nothing seeded, hence 404 and not 400. The accepted cases show that the
// same endpoints answer 200 once token and parameters are right.
INSTANTIATE_TEST_SUITE_P(
    SearchService, RefusedRequest,
    ::testing::Values(
        RefusalCase{"NoAuthorisation", std::string(SearchService::kSearchPath) + kSearchQuery, std::nullopt,
                    401},
        RefusalCase{"WrongToken", std::string(SearchService::kSearchPath) + kSearchQuery, "other", 401},
        RefusalCase{"WarmUpWithoutAuthorisation", SearchService::kWarmupPath, std::nullopt, 401},
        RefusalCase{
            "MissingSearchParameter",
            std::string(SearchService::kSearchPath) + "?services_list=quillos&appPlatform=iOS&appPackage=p",
            "token", 400},
        RefusalCase{"MissingAppPackage",
                    std::string(SearchService::kSearchPath) +
                        "?services_list=a&search_type=all&is_scroll=false&no_of_results=25&appPlatform=iOS",
                    "token", 400},
        RefusalCase{"OtherPlatform",
                    std::string(SearchService::kSearchPath) +
                        "?services_list=a&search_type=all&is_scroll=false&no_"
                        "of_results=25&appPlatform=web&appPackage=p",
                    "token", 400},
        RefusalCase{"AcceptedWarmUp", SearchService::kWarmupPath, "token", 200},
        RefusalCase{"WidgetDataWithoutAuthorisation", std::string(SearchService::kWidgetDataPath) + kAppInfo,
                    std::nullopt, 401},
        RefusalCase{"WidgetDataWithoutAppPackage",
                    std::string(SearchService::kWidgetDataPath) + "?appPlatform=iOS", "token", 400},
        RefusalCase{"AcceptedWidgetData", std::string(SearchService::kWidgetDataPath) + kAppInfo, "token",
                    200},
        RefusalCase{"ServiceDataWithoutAction", serviceData(""), "token", 400},
        RefusalCase{"ServiceDataWithWrongToken", serviceData("&action=fetchUserAvailability&kuid=5"), "other",
                    401},
        RefusalCase{"UnknownAction", serviceData("&action=fetchEverything"), "token", 400},
        RefusalCase{"ActionOfAnotherCase", serviceData("&action=FetchUserAvailability&kuid=5"), "token", 400},
        RefusalCase{"FoldersWithoutAccount", serviceData("&action=fetchMailFolderDetails&searchType=quillos"),
                    "token", 400},
        RefusalCase{"FoldersWithNullAccount",
                    serviceData("&action=fetchMailFolderDetails&searchType=quillos&accId=%3Cnull%3E"),
                    "token", 400},
        RefusalCase{"LabelsWithNullSearchType",
                    serviceData("&action=fetchMailLabelDetails&searchType=%3Cnull%3E&accId=7"), "token", 400},
        RefusalCase{"ModulesWithoutPortal", serviceData("&action=fetchHelpaModuleDetails&searchType=helpa"),
                    "token", 400},
        RefusalCase{"ContactsWithoutLimit", serviceData("&action=fetchOrgContacts&start=0"), "token", 400},
        RefusalCase{"UnseededAvailability", serviceData("&action=fetchUserAvailability&kuid=5"), "token",
                    404}),
    [](const auto& info) { return info.param.name; });

TEST_F(SearchServiceTest, AnswersEachServiceDataActionWithTheReplySeededForItsIdentifier) {
  const auto seeded = [](const std::string& body) {
    Response reply;
    reply.body = body;
    return reply;
  };
  auto& search = kelo.searchService();
  // The second argument is the value of the parameter that identifies the record for the action:
  // accId for folders and labels, portalId for modules, kuid for availability and start for
  // contacts.
  search.setServiceDataReply("fetchMailFolderDetails", "7", seeded(R"(["1,Inbox"])"));
  search.setServiceDataReply("fetchMailLabelDetails", "7", seeded(R"([])"));
  search.setServiceDataReply("fetchHelpaModuleDetails", "31", seeded(R"({"1":"Tickets"})"));
  search.setServiceDataReply("fetchUserAvailability", "5", seeded(R"({"isUserAvailable":true})"));
  search.setServiceDataReply("fetchOrgContacts", "500", seeded(R"({"contacts":[]})"));
  EXPECT_EQ(get(serviceData("&action=fetchMailFolderDetails&searchType=quillos&accId=7")).body,
            R"(["1,Inbox"])");
  EXPECT_EQ(get(serviceData("&action=fetchMailLabelDetails&searchType=quillos&accId=7")).body, "[]");
  // The action is seeded, but for account 7, so account 8 finds nothing.
  EXPECT_EQ(get(serviceData("&action=fetchMailLabelDetails&searchType=quillos&accId=8")).status, 404);
  EXPECT_EQ(get(serviceData("&action=fetchHelpaModuleDetails&portalId=31")).body, R"({"1":"Tickets"})");
  EXPECT_EQ(get(serviceData("&action=fetchUserAvailability&kuid=5")).body, R"({"isUserAvailable":true})");
  // The start of 500 selects the seeded page; the limit has to be present but does not select it.
  EXPECT_EQ(get(serviceData("&action=fetchOrgContacts&start=500&limit=250")).body, R"({"contacts":[]})");
  // The same start under another action finds nothing, because a reply belongs to the action and
  // the identifier together.
  EXPECT_EQ(get(serviceData("&action=fetchPersonalContacts&start=500&limit=250")).status, 404);
}

TEST_F(SearchServiceTest, AnswersWidgetDataWithTheSeededReply) {
  // The reply before anything is seeded: an empty object with the usual status, not a 404.
  EXPECT_EQ(get(std::string(SearchService::kWidgetDataPath) + kAppInfo).body, "{}");
  Response reply;
  reply.body = R"({"currentUserInfo":{"userKUID":5}})";
  kelo.searchService().setWidgetDataReply(reply);
  EXPECT_EQ(get(std::string(SearchService::kWidgetDataPath) + kAppInfo).body, reply.body);
}

TEST_F(SearchServiceTest, AnyTokenIsAcceptedUntilOneIsRequired) {
  // No token has been required, so even an empty one passes, though the header itself is sent.
  EXPECT_EQ(get(SearchService::kWarmupPath, "").status, 200);
  EXPECT_EQ(get(SearchService::kWarmupPath, "anything").status, 200);
}

TEST_F(SearchServiceTest, RefusesTokensTheAccountsServerRevoked) {
  // The time is taken from the fixture's clock, one minute ahead, so the grant does not depend on
  // the machine's clock.
  kelo.accountsService().tokens().addAccessToken(
      {"1001", "revoked-later", clock->nowMilliseconds() + 60'000, {"kelosearch.searchapi.READ"}});
  kelo.accountsService().tokens().addAccessToken(
      {"2002", "other-account", clock->nowMilliseconds() + 60'000, {"kelosearch.searchapi.READ"}});
  EXPECT_EQ(get(SearchService::kWarmupPath, "revoked-later").status, 200);
  // Revokes by account, so the token of account 2002 has to keep working below.
  kelo.accountsService().tokens().revokeAccount("1001");
  EXPECT_EQ(get(SearchService::kWarmupPath, "revoked-later").status, 401);
  EXPECT_EQ(get(SearchService::kWarmupPath, "other-account").status, 200);
  // A token the accounts server has not heard of differs from a revoked one and is accepted as
  // long as no particular token is required.
  EXPECT_EQ(get(SearchService::kWarmupPath, "never-granted").status, 200) << "unknown tokens as before";
}

// A token the accounts server granted searches only what its scopes cover: the search itself and
// each service it names.

struct ScopeCase {
  std::string name;
  // Separated by commas, as the services_list parameter expects them.
  std::string services;
  std::vector<std::string> scopes;
  int status;
};

class GrantedTokenSearch : public SearchServiceTest, public ::testing::WithParamInterface<ScopeCase> {
 protected:
  // Builds the same query for the plain and the streaming path, so that a case differs in nothing
  // but the endpoint.
  static std::string searchOf(const std::string& path, const std::string& services) {
    return path + "?services_list=" + services +
           "&search_type=all&is_scroll=false&no_of_results=25&appPlatform=iOS&appPackage=p";
  }
};

TEST_P(GrantedTokenSearch, NeedsTheScopesOfWhatItSearches) {
  kelo.accountsService().tokens().addAccessToken(
      {"1001", "granted", clock->nowMilliseconds() + 60'000, GetParam().scopes});
  const auto exchange = get(searchOf(SearchService::kSearchPath, GetParam().services), "granted");
  EXPECT_EQ(exchange.status, GetParam().status);
  // The error body is parsed just for a 403, since a successful search has no error entry to read.
  if (GetParam().status == 403) {
    EXPECT_EQ(nlohmann::json::parse(exchange.body)["error"], "insufficient_scope");
  }
  // A refused stream can only be cut off.
  EXPECT_EQ(
      get(searchOf(SearchService::kStreamingSearchPath, GetParam().services), "granted").error.has_value(),
      GetParam().status == 403);
  // Holds for the case without scopes too, so the scope check depends on the endpoint and not on
  // the token alone.
  EXPECT_EQ(get(SearchService::kWarmupPath, "granted").status, 200) << "the warm-up searches nothing";
}

const std::string kSearchScope = "kelosearch.searchapi.READ";

// A search of quillos needs keloquillo.search.READ and one of salix needs
// kelosalix.modules.search.READ, both on top of the general search scope. One uncovered service
// refuses the whole search: a token good for quillos but not for salix gets a 403 and no partial
// result. The services documents and website need the general scope alone.
INSTANTIATE_TEST_SUITE_P(
    SearchService, GrantedTokenSearch,
    ::testing::Values(
        ScopeCase{"EveryScope",
                  "quillos,salix",
                  {"keloquillo.search.READ", kSearchScope, "kelosalix.modules.search.READ"},
                  200},
        ScopeCase{"NoScope", "quillos", {}, 403},
        ScopeCase{"WithoutTheSearchScope", "quillos", {"keloquillo.search.READ"}, 403},
        ScopeCase{"WithoutOneServicesScope", "quillos,salix", {kSearchScope, "keloquillo.search.READ"}, 403},
        ScopeCase{"ServicesThatNeedNoScope", "documents,website", {kSearchScope}, 200}),
    [](const auto& info) { return info.param.name; });

// The HTTP library compresses replies for clients that accept it.
TEST_F(SearchServiceTest, CompressesRepliesForClientsThatAcceptGzip) {
  Response reply;
  reply.body = R"({"results":{"tribo":{"results":[]}}})";
  kelo.searchService().setSearchReply(reply);
  const auto exchange =
      get(std::string(SearchService::kSearchPath) + kSearchQuery, "token", {{"Accept-Encoding", "gzip"}});
  // The header still tells that the reply travelled compressed, while the body below equals the
  // seeded text because the client has already unpacked it.
  EXPECT_EQ(exchange.contentEncoding, "gzip");
  EXPECT_EQ(exchange.body, reply.body);
  // The same search without Accept-Encoding comes back uncompressed, so the client does not ask
  // for gzip by itself.
  EXPECT_EQ(get(std::string(SearchService::kSearchPath) + kSearchQuery).contentEncoding, std::nullopt);
}

TEST_F(SearchServiceTest, StreamsTheSeededChunksAsAnEventStream) {
  kelo.searchService().setEventStream({{"data: one\n\n", "event: searchReqCompleted\ndata: done\n\n"}});
  const auto exchange = get(std::string(SearchService::kStreamingSearchPath) + kSearchQuery);
  EXPECT_EQ(exchange.status, 200);
  // The two chunks arrive joined in the order seeded, with nothing added between them.
  EXPECT_EQ(exchange.body, "data: one\n\nevent: searchReqCompleted\ndata: done\n\n");
}

TEST_F(SearchServiceTest, StreamCanBeCutOff) {
  // One chunk is seeded and then the connection breaks, so the client reports an error instead of
  // a normal end.
  kelo.searchService().setEventStream({{"data: one\n\n"}, SearchService::EventStream::Ending::cutOff});
  EXPECT_TRUE(get(std::string(SearchService::kStreamingSearchPath) + kSearchQuery).error.has_value());
}

TEST_F(SearchServiceTest, StreamingEndpointCanAnswerPlainly) {
  Response noContent;
  noContent.status = 204;
  // Replaces the stream with an ordinary reply, here one without a body.
  kelo.searchService().setEventStreamReply(noContent);
  EXPECT_EQ(get(std::string(SearchService::kStreamingSearchPath) + kSearchQuery).status, 204);
}

TEST_F(SearchServiceTest, ReadsTheQueryAsAFormDoes) {
  RecordedRequest request;
  // A plus sign reads as a space and %2B as a plus, so c%2B%2B+tips becomes "c++ tips". The first
  // q wins over the second, a name without an equals sign gets an empty value, and the entry with
  // the broken escape %zz is dropped. The result comes in order of the names, hence bare before
  // empty before q.
  request.query = "q=c%2B%2B+tips&empty=&bare&bad=%zz&q=second";
  EXPECT_THAT(SearchService::queryParameters(request),
              ElementsAre(std::pair<const std::string, std::string>("bare", ""),
                          std::pair<const std::string, std::string>("empty", ""),
                          std::pair<const std::string, std::string>("q", "c++ tips")));
}

TEST_F(SearchServiceTest, TheNextCalloutGetsTheScriptedReplyOnceAndARefusalLeavesItWaiting) {
  auto& search = kelo.searchService();
  search.requireToken("token");
  Response mail;
  mail.body = R"({"content":"mail"})";
  // The identifiers are given as message id and then account id, matching msgId=1 and accId=2 in
  // the target below.
  search.setCalloutReply("quillos", {"1", "2"}, mail);
  Response failure;
  failure.status = 503;
  search.setNextCalloutReply(failure);
  const std::string target =
      "/api/v1/callout?searchType=quillos&msgId=1&accId=2&accType=1&appPlatform=iOS&appPackage=p";
  // Refused for its missing token, and therefore must not use up the scripted 503, which the next
  // line still has to receive.
  EXPECT_EQ(get(target, std::nullopt).status, 401);
  EXPECT_EQ(get(target).status, 503);
  // The scripted reply is gone after one use, so the seeded mail answers again.
  EXPECT_EQ(get(target).status, 200);
}

struct CalloutExchangeCase {
  std::string name;
  std::string target;
  std::optional<std::string> token;
  int status;
  // An empty text means the body is not compared, as in the refusal cases, where the status is
  // what counts.
  std::string body;
};

class CalloutExchange : public SearchServiceTest, public ::testing::WithParamInterface<CalloutExchangeCase> {
 protected:
  CalloutExchange() {
    auto& search = kelo.searchService();
    search.requireToken("token");
    search.setCalloutReply("quillos", {"1", "2"}, seededBody(R"({"content":"mail"})"));
    search.setCalloutReply("blastr", {"L7"}, seededBody(R"({"CS":{}})"));
    // Seeded without identifiers, so a callout for this service is found by its name alone.
    search.setCalloutReply("chartr", {}, seededBody(R"({"any":1})"));
    // The file name is stored in decoded form, with a real plus sign, to tell the two spellings in
    // the table apart.
    search.setAttachmentReply("1", "2", "a+b.pdf", "0", seededBody("bytes"));
    search.setTriboAttachmentReply("5", "6", seededBody("file"));
    search.setContactPhotoReply("7", seededBody("photo"));
    // The three values are matched by ksoid, object_id and rereverov_id in the request.
    search.setRereverovDocument("o1", "5502", "12", seededBody("document"));
  }

  // Static, so it uses nothing of the object while the constructor above is still running. The
  // text is taken by value and moved into the reply, which saves a copy.
  static Response seededBody(std::string body) {
    Response reply;
    reply.body = std::move(body);
    return reply;
  }
};

TEST_P(CalloutExchange, AnswersTheSeededRecordOrRefuses) {
  const auto exchange = get(GetParam().target, GetParam().token);
  EXPECT_EQ(exchange.status, GetParam().status);
  // The check is skipped for an empty expectation, so a refusal may carry an error text without
  // failing the case.
  if (!GetParam().body.empty()) {
    EXPECT_EQ(exchange.body, GetParam().body);
  }
}

// The name a%2Bb.pdf decodes to a+b.pdf and is found, while a literal plus reads as a space, so "a
// b.pdf" gets a 404. Callouts need appPlatform and appPackage, but attachments and file downloads
// are answered without them. The document endpoint checks the action first among its parameters'
// meanings: deleteFile with otherwise matching identifiers is a 400, while an unknown object is a
// 404.
INSTANTIATE_TEST_SUITE_P(
    SearchService, CalloutExchange,
    ::testing::Values(
        CalloutExchangeCase{
            "SeededMail",
            "/api/v1/callout?searchType=quillos&msgId=1&accId=2&accType=1&appPlatform=iOS&appPackage=p",
            "token", 200, R"({"content":"mail"})"},
        CalloutExchangeCase{
            "MailOfAnotherMessage",
            "/api/v1/callout?searchType=quillos&msgId=9&accId=2&accType=1&appPlatform=iOS&appPackage=p",
            "token", 404, ""},
        CalloutExchangeCase{"MailWithoutAccountType",
                            "/api/v1/callout?searchType=quillos&msgId=1&accId=2&appPlatform=iOS&appPackage=p",
                            "token", 400, ""},
        CalloutExchangeCase{"WithoutAppParameters",
                            "/api/v1/callout?searchType=quillos&msgId=1&accId=2&accType=1", "token", 400, ""},
        CalloutExchangeCase{
            "WithoutAuthorisation",
            "/api/v1/callout?searchType=quillos&msgId=1&accId=2&accType=1&appPlatform=iOS&appPackage=p",
            std::nullopt, 401, ""},
        CalloutExchangeCase{
            "MailingListByKey",
            "/api/v1/callout?searchType=blastr&module=Lists&listKey=L7&appPlatform=iOS&appPackage=p", "token",
            200, R"({"CS":{}})"},
        CalloutExchangeCase{"ServiceItDoesNotKnow",
                            "/api/v1/callout?searchType=chartr&appPlatform=iOS&appPackage=p", "token", 200,
                            R"({"any":1})"},
        CalloutExchangeCase{
            "MailAttachmentWithAnEncodedPlus",
            "/api/v1/callout/attachments?searchType=quillos&msgId=1&accId=2&accType=1&atName=a%2Bb.pdf&"
            "atIndex=0",
            "token", 200, "bytes"},
        CalloutExchangeCase{
            "MailAttachmentWithALiteralPlusIsAnotherName",
            "/api/v1/callout/attachments?searchType=quillos&msgId=1&accId=2&accType=1&atName=a+b.pdf&"
            "atIndex=0",
            "token", 404, ""},
        CalloutExchangeCase{
            "MailAttachmentWithoutIndex",
            "/api/v1/callout/attachments?searchType=quillos&msgId=1&accId=2&accType=1&atName=x", "token", 400,
            ""},
        CalloutExchangeCase{"SocialFile", "/circlo/viewFileApi.do?fileId=5&scopeID=6", "token", 200, "file"},
        CalloutExchangeCase{"SocialFileWithoutAuthorisation", "/circlo/viewFileApi.do?fileId=5&scopeID=6",
                            std::nullopt, 401, ""},
        CalloutExchangeCase{"ContactPhoto", "/file/download?ID=7&fs=thumb&t=user", "token", 200, "photo"},
        CalloutExchangeCase{"UnknownContactPhoto", "/file/download?ID=8&fs=thumb&t=user", "token", 404, ""},
        CalloutExchangeCase{"ContactPhotoWithoutAuthorisation", "/file/download?ID=7", std::nullopt, 401, ""},
        CalloutExchangeCase{"IntranetDocument",
                            "/api/v1/rereverovs/user?action=getFileFromStore&ksoid=o1&object_id=5502&"
                            "field_name=pdfsource&rereverov_id=12",
                            "token", 200, "document"},
        CalloutExchangeCase{"IntranetDocumentOfAnotherObject",
                            "/api/v1/rereverovs/user?action=getFileFromStore&ksoid=o1&object_id=9&"
                            "field_name=pdfsource&rereverov_id=12",
                            "token", 404, ""},
        CalloutExchangeCase{"IntranetDocumentByAnotherAction",
                            "/api/v1/rereverovs/user?action=deleteFile&ksoid=o1&object_id=5502&"
                            "field_name=pdfsource&rereverov_id=12",
                            "token", 400, ""},
        CalloutExchangeCase{"IntranetDocumentWithAnotherToken",
                            "/api/v1/rereverovs/user?action=getFileFromStore&ksoid=o1&object_id=5502&"
                            "field_name=pdfsource&rereverov_id=12",
                            "other", 401, ""}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace localkelo
