/*
 * Drives the shared PVNetworkManager against a local accounts server and checks both ends of a
 * call: the request the server recorded, and the error or dictionary that comes back. A test
 * usually scripts a reply with answer(), starts a request with completion() or plainCompletion(),
 * and calls await(). It then reads the recorded request, the probe and the delegate's log. The
 * delegate and the completion write to the same log, so a test can check which came first.
 * Requests that change something also need a running change from ChangesUnderWay, which the
 * fixture begins and holds.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "app/AccountsClientSupport.h"
#include "app/AccountsServerReply.h"
#include "app/ChangesUnderWay.h"
#include "app/NSObjectExtension.h"
#include "app/PVNetworkManager.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "app/Utils/KeyPairViewController.h"
#include "localkelo/ReplyHolds.h"
#include "platform/ui/Application.h"
#include "tests/app/services/CompletionProbe.h"
#include "tests/app/services/RecordingDelegate.h"
#include "tests/app/services/ServicesFixture.h"
#include "tests/support/NestedJSON.h"

namespace servicestest {
namespace {

using keyvant::PVAPIMethods;
using keyvant::PVNetworkParams;
using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::MatchesRegex;

using ReplyProbe = CompletionProbe<std::optional<nlohmann::json>, std::optional<platform::Error>, std::string>;
using keyvant::ChangesUnderWay;

constexpr const char* kTestPath = "/test/reply";
// As the server reads it: its HTTP library undoes percent-escapes in header values.
const std::string kUserAgent = "KeloKeyvant/1.0_b_1 (iOS 17.0; Apple Phone1,1; KC_iOS Phone Extension";

class NetworkManagerTest : public ServicesFixture {
 protected:
  // Members are initialised before this body runs, so the delegate exists here although it is
  // declared at the end of the class. The manager is one object for the whole process, so each
  // test puts its own delegate in place of the one set before.
  NetworkManagerTest() {
    signIn("1001");
    manager().setAuthenticationDelegate(delegate);
  }

  static keyvant::PVNetworkManager& manager() { return *keyvant::PVNetworkManager::shared(); }

  std::string url(const std::string& path) { return urlFor(kelo.accounts(), path); }

  // The server answers `path` with this status and body.
  void answer(const std::string& method, const std::string& path, int status, std::string body,
              std::vector<std::pair<std::string, std::string>> headers = {}) {
    // The handler runs when a request arrives, long after this call has returned, so it captures
    // status, body and headers by value.
    kelo.accounts().handle(method, path, [=](const localkelo::RecordedRequest&) {
      localkelo::Response response;
      response.status = status;
      response.body = body;
      response.headers = headers;
      return response;
    });
  }

  // The completion, recorded in the delegate's log as well.
  keyvant::PVNetworkManager::AccountCompletion completion() {
    // The copy of the probe shares its record with the member, which is how await() sees the call.
    // Assigning a new ReplyProbe to the member starts a fresh record, and completions made earlier
    // still report to the old one. The log entry is written before the probe is called, so it is
    // there once called() is true.
    return [probe = probe, delegate = delegate](auto dictionary, auto error, const std::string& kuid) {
      delegate->record("completed");
      probe.callback()(std::move(dictionary), std::move(error), kuid);
    };
  }
  // The same for a request without an account.
  keyvant::PVNetworkManager::CompletionBlock plainCompletion() {
    // The three-argument completion is built once, here, and wrapped. The empty account is only a
    // filler for the probe's third value.
    return [completion = completion()](auto dictionary, auto error) {
      completion(std::move(dictionary), std::move(error), "");
    };
  }
  // A change of the account's, of its own key, running until the test lets go of it.
  keyvant::PVNetworkManager::Change& change(const std::string& kuid = "1001") {
    // The description takes its number from the changes already held: the first is "test 0", the
    // next "test 1". This keeps the keys apart, since begin() gives nothing for a key that is
    // still running. The reference returned stays good while the vector grows, because the vector
    // holds pointers, but clearing it drops the test's hold on the change.
    running.push_back(changes->begin({kuid, "test " + std::to_string(running.size())}, nullptr));
    return *running.back();
  }

  void await() {
    // Draining the main queue after the first call gives a second, unwanted completion the chance
    // to arrive, so the count of one also catches duplicates. The probe must therefore be used for
    // a single request, or replaced before the next.
    pumpUntil([&] { return probe.called(); });
    drainMain();
    EXPECT_EQ(probe.calls(), 1);
    EXPECT_TRUE(probe.onMainThread());
  }

  // The index follows the order of ReplyProbe's types: 0 is the dictionary, 1 the error and 2 the
  // account, which tests read from the probe directly.
  std::optional<nlohmann::json> dictionary() const { return probe.value<0>(); }
  std::optional<platform::Error> error() const { return probe.value<1>(); }

  std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
  ReplyProbe probe;
  const std::shared_ptr<ChangesUnderWay> changes = std::make_shared<ChangesUnderWay>();
  std::vector<std::shared_ptr<keyvant::PVNetworkManager::Change>> running;
};

TEST_F(NetworkManagerTest, SignedRequestIsAcceptedByTheServer) {
  // Passing a device token as sensitiveData is what makes the manager sign the request and add the
  // device items to the query.
  manager().GETOAuthRequest(keyvant::NSObjectExtension::getURL(PVAPIMethods::userProfile(), std::nullopt), "1001",
                            {{PVNetworkParams::sensitiveData, deviceTokenOf("1001")}}, completion());
  await();
  ASSERT_FALSE(error()) << error()->description();
  EXPECT_EQ((*dictionary())["profile"][0]["firstName"], "First1001");
  // The reply's headers are put into the same dictionary as the parsed body, under "Headers".
  EXPECT_TRUE((*dictionary())["Headers"].is_object());

  const auto requests = requestsTo("/api/v1/account/self/user/self/profile");
  ASSERT_EQ(requests.size(), 1u);
  // The nonce is the fixture clock's time in milliseconds, unchanged for the first request. The
  // pattern below also pins its length: present-day times in milliseconds have 13 digits.
  EXPECT_EQ(requests[0].query, "device_token=dt-1001&nonce=" + std::to_string(clock->nowMilliseconds()));
  EXPECT_THAT(requests[0].query, MatchesRegex("device_token=dt-1001&nonce=[0-9]{13}"));
  EXPECT_EQ(requests[0].header("Authorization"), "Kelo-oauthtoken at-1001");
  EXPECT_EQ(requests[0].header("User-Agent"), kUserAgent);
  EXPECT_EQ(requests[0].headerCount("Content-Type"), 0u);
  EXPECT_TRUE(delegate->failures().empty());
}

// The server takes a nonce of a device once, and the clock may not have moved between two requests.
TEST_F(NetworkManagerTest, RequestsSignedInOneMillisecondEachGetANonceOfTheirOwn) {
  const auto profile = keyvant::NSObjectExtension::getURL(PVAPIMethods::userProfile(), std::nullopt);
  // Each call has a probe of its own, and the copy returned still sees the callback's result. Both
  // requests are started before the main queue is pumped, so they are under way together at the
  // same clock reading.
  const auto send = [&] {
    ReplyProbe reply;
    manager().GETOAuthRequest(profile, "1001", {{PVNetworkParams::sensitiveData, deviceTokenOf("1001")}},
                              reply.callback());
    return reply;
  };
  const auto first = send();
  const auto second = send();
  pumpUntil([&] { return first.called() && second.called(); });
  EXPECT_FALSE(first.value<1>());
  EXPECT_FALSE(second.value<1>()) << second.value<1>()->description();

  // A clock set back is followed at once.
  clock->setMilliseconds(clock->nowMilliseconds() - 3'600'000);
  // The clock now stands 3,600,000 ms, one hour, earlier. The nonce must equal that earlier time
  // exactly, so the manager may not simply keep counting up from the last nonce it gave out.
  const auto third = send();
  pumpUntil([&] { return third.called(); });
  EXPECT_FALSE(third.value<1>());

  const auto requests = requestsTo("/api/v1/account/self/user/self/profile");
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_NE(requests[0].query, requests[1].query);
  EXPECT_EQ(requests[2].query, "device_token=dt-1001&nonce=" + std::to_string(clock->nowMilliseconds()));
}

TEST_F(NetworkManagerTest, WithoutAPrivateKeyTheSignatureIsEmptyAndRefused) {
  // Deleting the key pair leaves the access token alone, so only the signature is missing. The
  // request still goes out, with nothing after the scheme name in K-Authorization, and it is the
  // server that refuses it. The pattern allows for a trailing space that may or may not survive
  // the transfer.
  keyvant::KeyPairViewController keyPair;
  keyPair.setIdentifierForPublicKey("com.kelo.publicKey", "com.kelo.privateKey", "com.kelo.serverPublicKey");
  keyPair.deleteAsymmetricKeys();
  manager().GETOAuthRequest(keyvant::NSObjectExtension::getURL(PVAPIMethods::userProfile(), std::nullopt), "1001",
                            {{PVNetworkParams::sensitiveData, deviceTokenOf("1001")}}, completion());
  await();
  const auto request = requestsTo("/api/v1/account/self/user/self/profile").at(0);
  EXPECT_THAT(request.header("K-Authorization").value_or(""), MatchesRegex("Kelo-device ?"));
  ASSERT_TRUE(error());
  EXPECT_EQ(error()->code, 113);
}

TEST_F(NetworkManagerTest, UserAgentEncodesTheModelName) {
  // getUserAgent() is asked directly here because the server would show the value already
  // unescaped. The comma becomes %2C, the space %20, the brackets %28 and %29, and "é" gives one
  // escape for each of its two UTF-8 bytes, %C3%A9. The spaces and brackets of the surrounding
  // text stay as they are.
  auto device = platform::ui::Application::shared().device();
  device.machineIdentifier = "iPhone10,6 (é)";
  device.systemVersion = "12.4";
  device.model = "iPhone";
  platform::ui::Application::shared().setDevice(device);
  EXPECT_EQ(keyvant::PVNetworkManager::getUserAgent(),
            "KeloKeyvant/1.0_b_1 (iOS 12.4; Apple iPhone10%2C6%20%28%C3%A9%29; KC_iOS iPhone Extension");
}

TEST_F(NetworkManagerTest, DeviceItemsFollowThePathsOwnQuery) {
  const std::string path = "/api/v1/account/self/user/self/tpsecret/a";
  answer("GET", path, 200, R"({"ok":true})");
  // The URL built by deleteCode("a", "b") already carries app_name=b, so the device items have to
  // be joined to it with "&" and not start a second query.
  manager().GETOAuthRequest(
      keyvant::NSObjectExtension::getURL(PVAPIMethods::deleteCode("a", "b"), std::nullopt), "1001",
      {{PVNetworkParams::sensitiveData, "dt-1001"}}, completion());
  await();
  ASSERT_EQ(requestsTo(path).size(), 1u);
  EXPECT_THAT(requestsTo(path)[0].query, MatchesRegex("app_name=b&device_token=dt-1001&nonce=[0-9]{13}"));
}

TEST_F(NetworkManagerTest, WithoutSensitiveDataNothingIsSigned) {
  answer("GET", kTestPath, 200, "{}");
  // A null sensitiveData counts as none: no device token, no nonce and no K-Authorization. The
  // access token does not depend on it and is still sent.
  manager().GETOAuthRequest(url(kTestPath), "1001", {{PVNetworkParams::sensitiveData, nullptr}}, completion());
  await();
  const auto request = requestsTo(kTestPath).at(0);
  EXPECT_EQ(request.query, "");
  EXPECT_FALSE(request.header("K-Authorization"));
  EXPECT_EQ(request.header("Authorization"), "Kelo-oauthtoken at-1001");
}

TEST_F(NetworkManagerTest, FormBodyIsUnescapedWithoutTokenOrContentType) {
  answer("POST", kTestPath, 200, "{}");
  // The order of the form fields is left open, so both orders pass. Either way the body is 9
  // bytes, with the space in "x y" sent as it is and not as "+" or "%20". This call takes no
  // account, hence no token and no user agent.
  manager().POSTusingQuery(change(), url(kTestPath), {{"a", 1}, {"b", "x y"}}, {}, plainCompletion());
  await();
  const auto request = requestsTo(kTestPath).at(0);
  EXPECT_THAT(request.body, AnyOf("a=1&b=x y", "b=x y&a=1"));
  EXPECT_EQ(request.header("Content-Length"), "9");
  EXPECT_EQ(request.headerCount("Content-Type"), 0u);
  EXPECT_FALSE(request.header("Authorization"));
  EXPECT_FALSE(request.header("User-Agent"));
}

TEST_F(NetworkManagerTest, FormBodyReplacesCharactersOutsideAscii) {
  answer("POST", kTestPath, 200, "{}");
  // "é" and "ü" become one "?" each, although each takes two bytes in UTF-8. The "+" goes through
  // unescaped and the boolean is written as the word true.
  manager().POSTusingQuery(change(), url(kTestPath), {{"n", "é+ü"}, {"t", true}}, {}, plainCompletion());
  await();
  EXPECT_THAT(requestsTo(kTestPath).at(0).body, AnyOf("n=?+?&t=true", "t=true&n=?+?"));
}

TEST_F(NetworkManagerTest, JsonBodyWithExtraHeaders) {
  answer("POST", kTestPath, 200, "{}");
  // Headers given in the parameters are sent as they stand, Authorization included, which this
  // call would not add by itself.
  manager().POSTJSON(
      change(), url(kTestPath), {{"k", "v"}},
      {{PVNetworkParams::headers, {{"Authorization", "Kelo-oauthtoken page"}, {"X-Extra", "1"}}}},
      plainCompletion());
  await();
  const auto request = requestsTo(kTestPath).at(0);
  EXPECT_EQ(nlohmann::json::parse(request.body), (nlohmann::json{{"k", "v"}}));
  EXPECT_EQ(request.header("Content-Length"), std::to_string(request.body.size()));
  EXPECT_EQ(request.header("Authorization"), "Kelo-oauthtoken page");
  EXPECT_EQ(request.header("X-Extra"), "1");
  EXPECT_EQ(request.headerCount("Content-Type"), 0u);
}

TEST_F(NetworkManagerTest, HeadersOfAnotherTypeAreIgnored) {
  answer("GET", kTestPath, 200, "{}");
  // One value that is not a string voids the whole set: X-Text is dropped along with X-Number,
  // even though its own value is text.
  manager().GETJSON(url(kTestPath), nullptr, {{PVNetworkParams::headers, {{"X-Number", 1}, {"X-Text", "a"}}}},
                    plainCompletion());
  await();
  const auto request = requestsTo(kTestPath).at(0);
  EXPECT_FALSE(request.header("X-Text"));
  EXPECT_EQ(request.body, "");
}

TEST_F(NetworkManagerTest, DeleteIsAPostWithTheOverrideAndNoBody) {
  answer("POST", kTestPath, 200, "{}");
  // The server is scripted for POST because that is the method on the wire; the real verb travels
  // in X-HTTP-Method-Override. The JSON passed in is dropped, so there is no Content-Length
  // either.
  manager().DELETEOAuthRequestUsingJSON(change(), url(kTestPath), {{"x", 1}}, {}, completion());
  await();
  const auto request = requestsTo(kTestPath).at(0);
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.header("X-HTTP-Method-Override"), "DELETE");
  EXPECT_EQ(request.body, "");
  EXPECT_FALSE(request.header("Content-Length"));
}

// One reply of the server and what the caller and the delegate should make of it. The code and
// description are read only when succeeds is false; rows that succeed fill them with 0 and an
// empty text.
struct ReplyCase {
  const char* name;
  int status;
  std::string body;
  bool succeeds;
  std::int64_t code;
  std::string description;
  // "" none, "main" on the main queue before the completion, "before" on the reply's thread.
  std::string told;
};

class ReplyShapeTest : public NetworkManagerTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(ReplyShapeTest, BecomesDictionaryOrError) {
  const auto& shape = GetParam();
  answer("GET", kTestPath, shape.status, shape.body);
  manager().GETOAuthRequest(url(kTestPath), "1001", {}, completion());
  await();

  if (shape.succeeds) {
    ASSERT_FALSE(error()) << error()->description();
    EXPECT_TRUE((*dictionary())["Headers"].is_object());
  } else {
    ASSERT_TRUE(error());
    EXPECT_FALSE(dictionary());
    EXPECT_EQ(error()->code, shape.code);
    EXPECT_EQ(error()->localizedDescription(), shape.description);
    // The server's own refusal goes no better when asked again; an unreadable reply may.
    const bool unreadable = shape.description == "Bad response" || error()->code == 3840;
    EXPECT_EQ(keyvant::AccountsServerReply::isUnanswered(*error()), unreadable);
  }
  const auto failures = delegate->failures();
  // The caller's error says the authorisation was refused only when the delegate was told.
  EXPECT_EQ(error() && keyvant::AccountsServerReply::isRefusedAuthorisation(*error()), !shape.told.empty());
  if (shape.told.empty()) {
    EXPECT_TRUE(failures.empty());
  } else {
    ASSERT_EQ(failures.size(), 1u);
    // Told "before" means the delegate was called off the main thread. In both cases it hears of
    // the failure ahead of the completion, which the event order below checks.
    EXPECT_EQ(failures[0].onMainThread, shape.told == "main");
    EXPECT_EQ(failures[0].kuid, "1001");
    ASSERT_TRUE(failures[0].error);
    // The delegate gets the plain error, while the caller gets the same error after
    // refusedAuthorisation() has marked it.
    EXPECT_EQ(keyvant::AccountsServerReply::refusedAuthorisation(*failures[0].error), error());
    EXPECT_THAT(delegate->events(), ElementsAre("failed", "completed"));
  }
}

// An empty body, text that is not JSON and JSON nested too deep all end with this text and code
// 3840. The comparison is exact, down to the punctuation.
const std::string kParseFailure = "The data couldn't be read because it isn't in the correct format.";

// An error list gives its code from the digits, "Z221" becoming 221; "Zx" has none, so status_code
// 400 stands in. With resource_name, the body's status_code decides: HTTP 200 with 404 inside
// fails, with 204 it succeeds. For other objects the HTTP status decides, so {"a":1} passes with
// 201 and fails with 500. HTTP 401 reaches the delegate even when the body is empty or an array.
// The two default texts are spelt differently, "occured" and "occurred.", and are compared as
// written.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ReplyShapeTest,
    ::testing::Values(
        ReplyCase{"ErrorListCodeDigits", 400,
                  R"({"status_code":400,"errors":[{"code":"Z221","message":"m"}]})", false, 221, "m", "main"},
        ReplyCase{"ErrorList401WithoutCode", 401, R"({"status_code":401,"errors":[{"message":"m"}]})", false,
                  0, "m", "main"},
        ReplyCase{"ErrorListCodeWithoutDigits", 400, R"({"status_code":400,"errors":[{"code":"Zx"}]})", false,
                  400, "An error occured", ""},
        // The server knows no registration of the account for this phone: it was removed.
        ReplyCase{"UnknownDevice", 403,
                  R"({"status_code":403,"errors":[{"code":"Z112","message":"Unknown device"}]})", false, 112,
                  keyvant::AccountsServerReply::kPhoneRemovedDescription, "main"},
        ReplyCase{"DeviceOfAnotherAccount", 403,
                  R"({"status_code":403,"errors":[{"code":"Z115","message":"Device of another account"}]})", false,
                  115, keyvant::AccountsServerReply::kPhoneRemovedDescription, "main"},
        // Other refusals of the device say nothing of its registration.
        ReplyCase{"DeviceVerificationFailed", 403,
                  R"({"status_code":403,"errors":[{"code":"Z113","message":"Device verification failed"}]})",
                  false, 113, "Device verification failed", ""},
        ReplyCase{"UnknownDeviceOfAnUpdate", 404,
                  R"({"status_code":404,"errors":[{"code":"Z151","message":"Unknown device"}]})", false, 151,
                  "Unknown device", ""},
        ReplyCase{"ErrorListWithoutStatusTakesErrorText", 400, R"({"errors":[{"code":"Z1"}],"error":"x"})",
                  false, 1, "x", ""},
        ReplyCase{"EmptyErrorListFallsThrough", 200, R"({"errors":[],"status_code":5})", true, 0, "", ""},
        ReplyCase{"ResourceWithoutContent", 200, R"({"resource_name":"r","status_code":204})", true, 0, "",
                  ""},
        ReplyCase{"ResourceFailure", 200, R"({"resource_name":"r","status_code":404})", false, 404,
                  "An error occurred.", ""},
        ReplyCase{"ResourceFailureMessage", 200,
                  R"({"resource_name":"r","status_code":409,"message":"busy"})", false, 409, "busy", ""},
        ReplyCase{"PlainObjectCreated", 201, R"({"a":1})", true, 0, "", ""},
        ReplyCase{"PlainObjectServerError", 500, R"({"a":1})", false, 1, "Bad response", ""},
        ReplyCase{"EmptyBodyUnauthorized", 401, "", false, 3840, kParseFailure, "before"},
        ReplyCase{"NotJson", 200, "<html>", false, 3840, kParseFailure, ""},
        ReplyCase{"NestedTooDeep", 200,
                  R"({"a":)" + keyvanttest::nestedJSONArrays(keyvanttest::kOverflowingDepth) + "}", false, 3840,
                  kParseFailure, ""},
        ReplyCase{"ArrayUnauthorized", 401, "[1]", false, 1, "Bad response", "before"},
        ReplyCase{"Array", 200, "[1]", false, 1, "Bad response", ""}),
    [](const auto& info) { return info.param.name; });

TEST_F(NetworkManagerTest, ErrorDomainIsTheRepliesHost) {
  answer("GET", kTestPath, 400, R"({"error":"x"})");
  manager().GETOAuthRequest(url(kTestPath), "1001", {}, completion());
  await();
  EXPECT_EQ(error()->domain, "accounts.kelo.test");

  // A reply that is an array gives an error whose domain is the full URL, not the host. It needs
  // its own probe because the first has already been called, and await() insists on a single call.
  ReplyProbe arrayProbe;
  answer("GET", "/test/array", 200, "[]");
  manager().GETOAuthRequest(url("/test/array"), "1001", {}, arrayProbe.callback());
  pumpUntil([&] { return arrayProbe.called(); });
  EXPECT_EQ(arrayProbe.value<1>()->domain, "https://accounts.kelo.test/test/array");
}

TEST_F(NetworkManagerTest, ReplyHeadersAreFoundWhateverTheirCase) {
  answer("GET", kTestPath, 200, "{}", {{"x-location-meta", "bWV0YQ=="}});
  manager().GETOAuthRequest(url(kTestPath), "1001", {}, completion());
  await();
  // The value comes back as it was sent, still in Base64, and a header the reply lacks gives an
  // empty optional.
  EXPECT_EQ(keyvant::PVNetworkManager::replyHeader(*dictionary(), "X-Location-Meta"), "bWV0YQ==");
  EXPECT_FALSE(keyvant::PVNetworkManager::replyHeader(*dictionary(), "X-Other"));
}

TEST_F(NetworkManagerTest, TokenFailureIsReportedAndNothingSent) {
  // No account 9999 is signed in, so the failure comes from asking for the token, before there is
  // a request to send.
  manager().GETOAuthRequest(url(kTestPath), "9999", {}, completion());
  await();
  ASSERT_TRUE(error());
  EXPECT_EQ(error()->localizedDescription(), "There is no Access Token");
  const auto failures = delegate->failures();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_TRUE(failures[0].onMainThread);
  EXPECT_EQ(failures[0].kuid, "9999");
  EXPECT_THAT(delegate->events(), ElementsAre("failed", "completed"));
  EXPECT_TRUE(requestsTo(kTestPath).empty());
}

// Only a session found ended is left to its pop-up: a refusal the check finds the session alive
// after, and a token that could not be had, reach the caller as failures that may go through again.
TEST_F(NetworkManagerTest, AFailedAuthorisationOfALivingSessionIsTheRequestsOwnFailure) {
  // With an ended session, the same kind of reply is marked as a refused authorisation, as the
  // "ErrorListCodeDigits" case shows. Here the server's message is kept but the mark is not, and
  // isUnanswered() turns true.
  delegate->letSessionLive();
  answer("GET", kTestPath, 401, R"({"status_code":401,"errors":[{"code":"Z221","message":"Invalid OAuth token"}]})");
  manager().GETOAuthRequest(url(kTestPath), "1001", {}, completion());
  await();
  ASSERT_TRUE(error());
  EXPECT_EQ(error()->localizedDescription(), "Invalid OAuth token");
  EXPECT_FALSE(keyvant::AccountsServerReply::isRefusedAuthorisation(*error()));
  EXPECT_TRUE(keyvant::AccountsServerReply::isUnanswered(*error()));

  // This probe's callback does not write to the delegate's log, so the second request adds
  // "failed" there but no second "completed".
  ReplyProbe tokenless;
  manager().GETOAuthRequest(url(kTestPath), "9999", {}, tokenless.callback());
  pumpUntil([&] { return tokenless.called(); });
  ASSERT_TRUE(tokenless.value<1>());
  EXPECT_FALSE(keyvant::AccountsServerReply::isRefusedAuthorisation(*tokenless.value<1>()));
  EXPECT_TRUE(keyvant::AccountsServerReply::isUnanswered(*tokenless.value<1>()));
  EXPECT_THAT(delegate->events(), ElementsAre("failed", "completed", "failed"));
  EXPECT_EQ(requestsTo(kTestPath).size(), 1u);
}

TEST_F(NetworkManagerTest, WithoutAnAuthenticationDelegateNothingIsSentAndNothingCompletes) {
  manager().setAuthenticationDelegate(nullptr);
  // The completion is never called in this state, so await() would fail here; draining the main
  // queue is enough to show that nothing was left behind.
  manager().GETOAuthRequest(url(kTestPath), "1001", {}, completion());
  manager().PUTOAuthJSONRequest(change(), url(kTestPath), nlohmann::json::object(), {}, completion());
  // Both calls end before they return: nothing was started that could still complete.
  drainMain();
  EXPECT_FALSE(probe.called());
  EXPECT_TRUE(delegate->events().empty());
  EXPECT_TRUE(kelo.accounts().requests().empty());
}

TEST_F(NetworkManagerTest, TransportErrorIsPassedOnAndTheDelegateNotTold) {
  // Nothing listens on that port of the loopback address: the connection is refused.
  manager().GETOAuthRequest("https://127.0.0.1:1/test/reply", "1001", {}, completion());
  await();
  ASSERT_TRUE(error());
  EXPECT_FALSE(dictionary());
  // The number depends on the platform's network layer, so the test asks only that it is not zero.
  EXPECT_NE(error()->code, 0);
  EXPECT_TRUE(delegate->failures().empty());
  EXPECT_THAT(delegate->events(), ElementsAre("completed"));
  EXPECT_TRUE(keyvant::AccountsServerReply::isUnanswered(*error()));
}

TEST_F(NetworkManagerTest, UnusableCallsEndOnceWithBadResponse) {
  // Each entry calls completion() when it is run, not when the list is built, so it picks up the
  // new probe the loop assigns just before. The delegate is switched inside the last entry, which
  // leaves its usual answers in place for the first two.
  const std::vector<std::function<void()>> calls = {
      [&] { manager().GETOAuthRequest("not a url", "1001", {}, completion()); },
      [&] { manager().POSTJSON(change(), "", nullptr, {}, plainCompletion()); },
      [&] {
        delegate->answerNeitherTokenNorError();
        manager().PUTOAuthJSONRequest(change(), url(kTestPath), nullptr, {}, completion());
      },
  };
  for (const auto& call : calls) {
    probe = ReplyProbe();
    call();
    await();
    ASSERT_TRUE(error());
    EXPECT_EQ(error()->code, 1);
    EXPECT_EQ(error()->localizedDescription(), "Bad response");
  }
  EXPECT_TRUE(delegate->failures().empty());
  EXPECT_TRUE(kelo.accounts().requests().empty());
}

// A change goes only under its change, while that runs, and for the account the change names; the
// change runs until its answer is handed on, whoever else lets go of it.
TEST_F(NetworkManagerTest, AChangeGoesOnlyWhileItRunsAndRunsUntilItsAnswer) {
  answer("PUT", kTestPath, 200, "{}");
  auto& ended = change("1002");
  ended.end();
  // The change has ended, so the manager answers with a "not sent" error without contacting the
  // server. The account in that answer, 1002, is the one the change was begun for.
  manager().PUTOAuthJSONRequest(ended, url(kTestPath), nlohmann::json::object(), {}, completion());
  await();
  ASSERT_TRUE(error());
  EXPECT_TRUE(keyvant::AccountsClientSupport::isNotSent(*error()));
  EXPECT_EQ(probe.value<2>(), "1002");
  EXPECT_TRUE(kelo.accounts().requests().empty());

  probe = ReplyProbe();
  // Holding the reply keeps the request in flight, so the change can be looked at between sending
  // and answer.
  kelo.accounts().replyHolds().holdNext(kTestPath);
  auto& sent = change();
  // The key is copied because the change itself may be gone by the time runs(key) is asked at the
  // end.
  const auto key = sent.key();
  manager().PUTOAuthJSONRequest(sent, url(kTestPath), nlohmann::json::object(), {}, completion());
  // This drops the test's own hold, leaving the request to keep the change alive. The reference
  // "sent" must not be used after this point, as the change may go once the answer has been
  // delivered.
  running.clear();
  EXPECT_TRUE(changes->runs(key)) << "the request holds its change";
  ASSERT_TRUE(pumpUntil([&] { return kelo.accounts().replyHolds().heldCount() == 1u; }));
  EXPECT_FALSE(changes->begin(key, nullptr)) << "the same change cannot start again meanwhile";
  kelo.accounts().replyHolds().releaseHeld();
  await();
  EXPECT_FALSE(error());
  EXPECT_EQ(probe.value<2>(), "1001");
  EXPECT_FALSE(changes->runs(key));
  EXPECT_EQ(requestsTo(kTestPath).size(), 1u);
}

// Every answer of a request with a token names the account it went for, the current one or not.
TEST_F(NetworkManagerTest, TheAnswerNamesTheAccountItWentFor) {
  // The fixture has already signed in 1001, so two accounts are now present and 1002 is the later
  // one. The token sent and the account reported must both follow the 1001 passed to the call, not
  // the latest sign-in.
  signIn("1002");
  answer("GET", kTestPath, 200, "{}");
  manager().GETOAuthRequest(url(kTestPath), "1001", {}, completion());
  await();
  EXPECT_FALSE(error());
  EXPECT_EQ(probe.value<2>(), "1001");
  EXPECT_EQ(requestsTo(kTestPath).at(0).header("Authorization"), "Kelo-oauthtoken at-1001");
}

}  // namespace
}  // namespace servicestest
