/*
 * Runs the analytics client against a local server that records requests and gives prepared
 * answers. A test sets the identity or settings on the shared instances, starts a request or a
 * flush, pumps until the answer or the expected traffic is there, and then compares the recorded
 * path, query, headers and body. Since those instances are shared by the process, the order of
 * set-up, waiting and clearing decides what a count of requests means. The last two tests need no
 * server and check the batching and JSON helpers directly.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "KAnalytics/common/KAEngine.h"
#include "KAnalytics/common/KAEvent.h"
#include "KAnalytics/common/KAFileManager.h"
#include "KAnalytics/common/KAGlobalQueue.h"
#include "KAnalytics/common/KANetworkUtils.h"
#include "KAnalytics/common/KANetworking.h"
#include "KAnalytics/common/KAPIIManager.h"
#include "KAnalytics/common/KAnalytics.h"
#include "localkelo/analytics/AnalyticsService.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/kanalytics/AnalyticsServerFixture.h"
#include "tests/kanalytics/SdkScreens.h"
#include "tests/support/NestedJSON.h"

namespace kanalyticstest {
namespace {

using kanalytics::KAAnyValue;
using kanalytics::KAnalytics;
using kanalytics::KANetworking;
using kanalytics::KANetworkUtils;
using kanalytics::kKAEvents;
using localkelo::RecordedRequest;
using localkelo::Response;

// Which block of one request was called, and with what.
struct Answer {
  bool succeeded = false;
  nlohmann::json object;
  // A failure may come without an error, so an empty value does not mean success; succeeded has to
  // be read as well.
  std::optional<platform::Error> error;
};

class KANetworkingTest : public AnalyticsServerFixture {
 protected:
  // Serves `body` under `status` for the operation word (the v3 path).
  void serve(const std::string& word, int status, std::string body) {
    // The body is moved into the handler because the handler is called later, when the parameter
    // no longer exists.
    kelo.analytics().handle("POST", "/api/kanalytic/v3/" + word,
                            [status, body = std::move(body)](const RecordedRequest&) {
                              Response response;
                              response.status = status;
                              response.body = body;
                              return response;
                            });
  }
  // Sends one request of an API type and waits for its answer.
  Answer send(int type) {
    // Passes no optional arguments, so the type alone decides where the request goes and what it
    // carries.
    return answerOf([type](auto success, auto failure) {
      KANetworking::sharedManager().POSTWith(type, std::nullopt, std::nullopt, std::nullopt, success,
                                             failure);
    });
  }
  // Waits for the answer of the request `request` sends with the two blocks it is given.
  Answer answerOf(const std::function<void(KANetworking::Success, KANetworking::Failure)>& request) {
    // The state is shared with the blocks instead of living on the stack: if the wait below gives
    // up, a late answer still writes to live memory.
    auto answer = std::make_shared<Answer>();
    auto mutex = std::make_shared<std::mutex>();
    auto done = std::make_shared<std::atomic<bool>>(false);
    request(
        [answer, mutex, done](const nlohmann::json& object) {
          std::lock_guard lock(*mutex);
          answer->succeeded = true;
          answer->object = object;
          *done = true;
        },
        [answer, mutex, done](const std::optional<platform::Error>& error) {
          std::lock_guard lock(*mutex);
          answer->error = error;
          *done = true;
        });
    // An EXPECT, since ASSERT cannot be used in a function that returns a value. After a timeout
    // the caller gets an untouched Answer, which looks like a failure without an error.
    EXPECT_TRUE(pumpUntil([&] { return done->load(); }));
    std::lock_guard lock(*mutex);
    return *answer;
  }
  // Names the events e0, e1 and so on, then settles, so they have reached the queue before a
  // caller flushes or reads it.
  static void addEvents(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      queue()->addToQueue(
          std::make_shared<kanalytics::KAEvent>("e" + std::to_string(i), "g", "69", std::nullopt));
    }
    settle();
  }
  std::vector<RecordedRequest> requestsFor(const std::string& word) {
    std::vector<RecordedRequest> found;
    for (auto& request : kelo.analytics().requests()) {
      // Matching the end of the path with its slash keeps a word from matching a longer operation
      // that merely ends in the same letters.
      if (request.path.ends_with("/" + word)) found.push_back(std::move(request));
    }
    return found;
  }
  // A device the server has not heard of gives an empty list, so callers can poll this before the
  // first mapping arrives.
  std::vector<std::string> mappingsOf(std::int64_t deviceId) {
    const auto mappings = server().dataCentreMappings();
    const auto found = mappings.find(deviceId);
    return found == mappings.end() ? std::vector<std::string>{} : found->second;
  }
};

TEST_F(KANetworkingTest, AnswersAreReadOnlyWhenTheyAreJSONWithinTheDepthBound) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    bool succeeds;
    // The failure's error domain and code; empty for none.
    std::string domain;
    std::int64_t code;
  };
  // The first three bodies do not parse and share one error. The 500 parses and then fails on its
  // HTTP status, without an error. The refusal counts as success at this layer: a status inside
  // the body is left for the caller to judge.
  const Case cases[] = {
      {"not JSON", 200, "<html>busy</html>", false, "NSCocoaErrorDomain", 3840},
      {"nested too deep", 200, keyvanttest::nestedJSONArrays(8000), false, "NSCocoaErrorDomain", 3840},
      {"an empty body", 200, "", false, "NSCocoaErrorDomain", 3840},
      // The HTTP status is checked once the body reads.
      {"HTTP 500 saying 2000", 500, R"({"status": 2000})", false, "", 0},
      {"a refusal under 200", 200, R"({"status": 4000})", true, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    serve("trackoff", c.status, c.body);
    // This type has to post to trackoff, the word served just above, or the prepared body would
    // not be the one answered.
    const auto answer = send(1354);
    EXPECT_EQ(answer.succeeded, c.succeeds);
    EXPECT_EQ(answer.error ? answer.error->domain : "", c.domain);
    EXPECT_EQ(answer.error ? answer.error->code : 0, c.code);
  }
}

TEST_F(KANetworkingTest, ALogInInAnotherDataCentreMapsTheDeviceOnceUnderItsLabel) {
  // The device is registered first, because the server files its mappings under the device id.
  const auto deviceId = registerDevice();
  KAnalytics::trackLogIn("asha", 0, std::string("kelo.example.eu"));
  ASSERT_TRUE(pumpUntil([&] { return mappingsOf(deviceId).size() == 1; }));
  // The last part of the host, eu, is sent in upper case, both in the stored mapping and in the dc
  // parameter.
  EXPECT_EQ(mappingsOf(deviceId), std::vector<std::string>{"EU"});
  EXPECT_EQ(lastQueryTo("mapdcdeviceid"), "mode=0&identifier=com.kelo.inhouse.keyvant&dc=EU");

  // The same user's host is known now; the default data centre is never mapped.
  KAnalytics::setCurrentUser("asha", 0, std::string("kelo.example.eu"));
  KAnalytics::trackLogIn("bo", 0);
  KAnalytics::trackLogIn("cy", 0, std::string("kelo.example.com"));
  // Waits for the client to fall idle before counting, so a mapping request still on its way would
  // be caught.
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_EQ(requestsTo("mapdcdeviceid"), 1u);

  KAnalytics::trackLogIn("dee", 0, std::string("kelo.example.in"));
  ASSERT_TRUE(pumpUntil([&] { return mappingsOf(deviceId).size() == 2; }));
  // A second data centre is added behind the first instead of replacing it.
  EXPECT_EQ(mappingsOf(deviceId).back(), "IN");
}

TEST_F(KANetworkingTest, ADebugModeOutsideTheThreeIsKeptOnlyForTheFeedbackUpload) {
  writeSdkConfiguration();
  std::ofstream(sdk.appBundle / "Info.plist")
      << "<plist><dict><key>CFBundleDisplayName</key><string>Pad</string>"
         "<key>CFBundleIdentifier</key><string>com.kelo.inhouse.keyvant</string>"
         "<key>KA_DEBUG_MODE</key><integer>5</integer></dict></plist>";
  // The window is there before the SDK starts, so a banner would have somewhere to appear.
  const auto window = SdkScreens::showHostWindow();
  // The restart comes after the property list is written, so initialising works from the mode of
  // 5.
  SdkProcessState::restart();
  KAnalytics::initializeWithVerbose(false);
  registerDevice();
  // The request reports mode 0 while the file manager, checked next, still holds the 5.
  EXPECT_EQ(lastQueryTo("regdevice"), "mode=0&identifier=com.kelo.inhouse.keyvant");
  EXPECT_EQ(kanalytics::KAFileManager::sharedInstance().debugMode(), 5);
  // Gives a banner that appears with a delay the time to do so before its absence is checked.
  advance(std::chrono::seconds(3));
  for (const auto& view : window->rootViewController()->view()->subviews()) {
    EXPECT_FALSE(std::dynamic_pointer_cast<platform::ui::Label>(view)) << "a build-mode banner shows";
  }
}

TEST_F(KANetworkingTest, BatchesCarryTheQueryHeadersAndBodyOfTheDevicesState) {
  auto& identity = kanalytics::KAPIIManager::getInstance();
  // Shows up as mode=1 at the start of the queries below.
  kanalytics::KAEngine::getInstance().setDebugMode(1);
  // Stores a value under the current mam id ahead of both cases; the mam header is nevertheless
  // expected in the unregistered case alone.
  identity.setPIIInfoForKey(std::to_string(identity.getCurrentMamId()), 1);
  struct Case {
    const char* name;
    std::int64_t deviceId;
    std::int64_t kauid;
    std::string queryEnd;
    std::vector<std::string> bodyKeys;
    bool withMam;
    bool withUuid;
  };
  // With ids the query names device and user and the body holds just the events. With both ids at
  // 0 the query ends in a bare ampersand, and deviceinfo and the two extra headers go along
  // instead.
  const Case cases[] = {
      {"registered", 12, 34, "&deviceid=12&userid=34", {"events"}, false, false},
      {"unregistered", 0, 0, "&", {"deviceinfo", "events"}, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    identity.setRegDeviceId(c.deviceId);
    identity.setKauid(c.kauid);
    // Forgets the earlier case's batches, so the wait for three requests counts this case's alone.
    kelo.analytics().clearRequests();
    // 120 events at no more than 50 to a batch make 50, 50 and 20, hence the three requests
    // awaited below.
    addEvents(120);
    queue()->flush(kKAEvents, false);
    ASSERT_TRUE(pumpUntil([&] { return requestsFor("addevents").size() == 3; }));
    // A multiset, because the batches may arrive in any order while their sizes are fixed.
    std::multiset<std::size_t> sizes;
    for (const auto& request : requestsFor("addevents")) {
      EXPECT_EQ(request.path, "/api/kanalytic/v3/addevents");
      EXPECT_EQ(request.query, "mode=1&identifier=com.kelo.inhouse.keyvant" + c.queryEnd);
      EXPECT_EQ(request.header("kak"), localkelo::AnalyticsService::kApiKey);
      EXPECT_EQ(request.header("mam").has_value(), c.withMam);
      EXPECT_EQ(request.header("uuid").has_value(), c.withUuid);
      const auto body = nlohmann::json::parse(request.body);
      std::vector<std::string> keys;
      // The JSON library iterates object keys in sorted order, so the expected lists are written
      // alphabetically.
      for (const auto& [key, value] : body.items()) keys.push_back(key);
      EXPECT_EQ(keys, c.bodyKeys);
      sizes.insert(body["events"].size());
    }
    EXPECT_EQ(sizes, (std::multiset<std::size_t>{20, 50, 50}));
    ASSERT_TRUE(waitUntilIdle());
    // Emptied once the client is idle, so events of this case cannot be sent along with the next
    // one's.
    queue()->removeAllData();
    settle();
  }
}

TEST_F(KANetworkingTest, ThePlainRequestPostsItsBodyToAPathOfTheAnalyticsHostAlone) {
  kelo.analytics().handle("POST", "/plain/echo", [](const RecordedRequest& request) {
    Response response;
    // The good answer depends on the body, so a success below also proves that the body arrived
    // unchanged.
    response.body = request.body == "{}" ? R"({"status": 2000})" : "not JSON";
    return response;
  });
  // A leading slash makes no difference; both spellings must reach the same path.
  for (const auto* path : {"plain/echo", "/plain/echo"}) {
    SCOPED_TRACE(path);
    const auto answer = answerOf([path](auto success, auto failure) {
      // The third argument does not reach the server: the recorded query is expected to be empty.
      KANetworking::sharedManager().POST(path, "{}", "ignored=1", success, failure);
    });
    EXPECT_TRUE(answer.succeeded);
    EXPECT_EQ(answer.object, (nlohmann::json{{"status", 2000}}));
    const auto request = kelo.analytics().requests().back();
    EXPECT_EQ(request.path, "/plain/echo");
    EXPECT_EQ(request.query, "");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    // The body {} is two bytes long.
    EXPECT_EQ(request.header("Content-Length"), "2");
    for (const auto* header : {"kak", "mam", "uuid"}) EXPECT_FALSE(request.header(header)) << header;
  }
  const auto unreadable = answerOf([](auto success, auto failure) {
    // Any body other than {} is answered with text that is not JSON, which leads to the parse
    // error.
    KANetworking::sharedManager().POST("plain/echo", "[]", std::nullopt, success, failure);
  });
  EXPECT_EQ(unreadable.error, KANetworking::parseError());
}

TEST_F(KANetworkingTest, ABaseDomainsLabelAndHostAreKeptForItsDirectory) {
  auto& network = KANetworking::sharedManager();
  auto& identity = kanalytics::KAPIIManager::getInstance();
  // The label is what follows the last dot, and the stored host is the domain with analytics. in
  // front. The number 42 becomes the text key 42.
  network.setBaseDomain("kelo.example.eu", 42);
  EXPECT_EQ(network.dclBD(), "kelo.example.eu");
  EXPECT_EQ(network.dclPfx(), "eu");
  EXPECT_EQ(identity.storedDCInfoForKey("42"), "analytics.kelo.example.eu");
  // A base URL is stored as given, without a prefix, and replaces the host derived from the
  // domain.
  network.setBaseUrl("analytics.elsewhere.test", 42);
  EXPECT_EQ(identity.storedDCInfoForKey("42"), "analytics.elsewhere.test");
  // The configured server takes every directory's requests.
  EXPECT_EQ(network.getBaseUrlForKey(42), localkelo::LocalKelo::kAnalyticsHost);
  // Nothing was stored for 7, yet it gets the same host as 42, whose stored host is passed over.
  EXPECT_EQ(network.getBaseUrlForKey(7), localkelo::LocalKelo::kAnalyticsHost);
  // Lets any work that the new domain has started finish before the fixture is taken down.
  ASSERT_TRUE(waitUntilIdle());
}

TEST_F(KANetworkingTest, ResetLeavesTheClientAsItWas) {
  auto& network = KANetworking::sharedManager();
  network.setApiToken("key-1");
  network.setUserAgent("agent/1");
  network.setDclPfx("eu");
  network.setTimeZone("CET");
  network.setIsReachableViaWifi(false);
  network.reset();
  EXPECT_EQ(network.apiToken(), "key-1");
  EXPECT_EQ(network.userAgent(), "agent/1");
  EXPECT_EQ(network.dclPfx(), "eu");
  EXPECT_EQ(network.timeZoneDefault(), "CET");
  EXPECT_FALSE(network.isReachable());
  // The client outlives this test, so reachability is put back for whatever uses it next.
  network.setIsReachableViaWifi(true);
}

TEST_F(KANetworkingTest, TheSimulatedUploadSendsNothingAndGivesItsRecordsBackTwoSecondsLater) {
  addEvents(3);
  const auto records = queue()->queue(kKAEvents);
  auto failures = std::make_shared<std::vector<std::optional<platform::Error>>>();
  KANetworking::sharedManager().flushWithoutBatch(
      kKAEvents, records, {}, [](const auto&, const auto&) { FAIL() << "a simulated upload never succeeds"; },
      [failures](const std::optional<platform::Error>& error) { failures->push_back(error); });
  // The records are marked as syncing at once, before the delay has begun to run out.
  for (const auto& record : records) EXPECT_TRUE(record->isSyncing());
  // One millisecond short of two seconds nothing has been reported; the next millisecond brings
  // the single failure, without an error, and the records lose their mark.
  advance(std::chrono::milliseconds(1999));
  EXPECT_TRUE(failures->empty());
  advance(std::chrono::milliseconds(1));
  ASSERT_EQ(failures->size(), 1u);
  EXPECT_FALSE(failures->front());
  for (const auto& record : records) EXPECT_FALSE(record->isSyncing());
  EXPECT_TRUE(requestsFor("addevents").empty());

  auto answers = std::make_shared<std::vector<std::string>>();
  // Both answers are due at the same moment and must come in the order in which they were asked
  // for.
  for (const bool succeed : {true, false}) {
    KANetworking::MockForSuccess(
        succeed, [answers] { answers->push_back("success"); }, [answers] { answers->push_back("failure"); });
  }
  advance(std::chrono::seconds(2));
  EXPECT_EQ(*answers, (std::vector<std::string>{"success", "failure"}));
}

TEST_F(KANetworkingTest, TheFacadesTimeZoneAndCrashQuestionForwards) {
  auto& network = KANetworking::sharedManager();
  EXPECT_TRUE(network.isApprovedForFlushing(kKAEvents));
  network.setIsReachableViaWifi(false);
  // Losing reachability alone is enough to withdraw the approval to flush.
  EXPECT_FALSE(network.isApprovedForFlushing(kKAEvents));
  network.setIsReachableViaWifi(true);

  // An absent and an empty name both leave PDT in place. The named zone comes last because it
  // replaces that value.
  for (const auto& [name, kept] : std::vector<std::pair<std::optional<std::string>, std::string>>{
           {std::nullopt, "PDT"}, {"", "PDT"}, {"Asia/Kolkata", "Asia/Kolkata"}}) {
    KAnalytics::setTimeZone(name);
    EXPECT_EQ(network.timeZoneDefault(), kept);
  }

  EXPECT_TRUE(KAnalytics::crashReportPermissionStatus());
  // Passing false here leaves both answers at true; it takes the identity's own setter to change
  // the permission.
  KAnalytics::updateAlwaysSendReportStatusToMobile(false, 1);
  EXPECT_TRUE(KAnalytics::crashReportPermissionStatus());
  EXPECT_TRUE(KAnalytics::crashReportStatus());
  kanalytics::KAPIIManager::getInstance().setCrashReportPermissionStatus(false);
  EXPECT_FALSE(KAnalytics::crashReportPermissionStatus());
  ASSERT_TRUE(waitUntilIdle());
  // Checked once the client is idle, so a request started by one of these calls would have been
  // recorded.
  EXPECT_TRUE(kelo.analytics().requests().empty());
}

TEST(KANetworkUtilsTest, BatchesDeviceIdsAndDataCentres) {
  const auto sizesOf = [](std::size_t count) {
    kanalytics::KAGlobalQueue::Records records;
    for (std::size_t i = 0; i < count; ++i) records.push_back(std::make_shared<kanalytics::KAEvent>());
    std::vector<std::size_t> sizes;
    for (const auto& batch : KANetworkUtils::splitArrayToBatches(records, 3)) sizes.push_back(batch.size());
    return sizes;
  };
  // Seven records in threes leave a last batch of one.
  EXPECT_EQ(sizesOf(7), (std::vector<std::size_t>{3, 3, 1}));
  // 35 records in threes would need twelve batches, but ten is the cap: 30 records are handed out
  // and five are left for another time.
  EXPECT_EQ(sizesOf(35), std::vector<std::size_t>(10, 3));

  // Five characters are too few and six are enough. The last id is ten characters long and still
  // refused, so length is not the sole condition.
  const std::pair<std::optional<std::string>, bool> deviceIds[] = {
      {std::nullopt, false}, {"", false}, {"12345", false}, {"123456", true}, {"12javax890", false}};
  for (const auto& [id, valid] : deviceIds)
    EXPECT_EQ(KANetworkUtils::isValidDeviceID(id), valid) << id.value_or("none");

  EXPECT_EQ(KANetworking::getDCFromBaseDomain("kelo.example.eu"), "eu");
  // Without a dot the whole name is the label; with nothing after the last dot there is no label
  // at all.
  EXPECT_EQ(KANetworking::getDCFromBaseDomain("localhost"), "localhost");
  EXPECT_EQ(KANetworking::getDCFromBaseDomain("kelo."), std::nullopt);
}

TEST(KANetworkUtilsTest, ValuesAreCoercedIntoJSONTypes) {
  // Covers keys as well as values: the number 5 and the date are not strings, and JSON object keys
  // have to be, so both are turned into text.
  const KAAnyValue value = KAAnyValue::Dictionary{
      {5, KAAnyValue::Date{1700000000.123}},
      {KAAnyValue::Date{0}, "a date for a key"},
      {"page", KAAnyValue::URL{"https://kelo.test/a?b=1"}},
      {"view", KAAnyValue::Other{"<UIView: 0x1>"}},
      {"list", KAAnyValue::Array{nullptr, true, 2, 2.5, "t"}},
  };
  EXPECT_EQ(KANetworkUtils::JSONSerializableObjectForObject(value),
            (nlohmann::json{{"5", "2023-11-14T22:13:20.123Z"},
                            {"1970-01-01T00:00:00.000Z", "a date for a key"},
                            {"page", "https://kelo.test/a?b=1"},
                            {"view", "<UIView: 0x1>"},
                            {"list", {nullptr, true, 2, 2.5, "t"}}}));
  EXPECT_EQ(KANetworkUtils::JSONSerializeObject(KAAnyValue::Array{1, "x"}), R"([1,"x"])");
  // What JSON cannot carry is not sent at all.
  EXPECT_FALSE(
      KANetworkUtils::JSONSerializeObject(KAAnyValue::Array{std::numeric_limits<double>::quiet_NaN()}));
  EXPECT_FALSE(KANetworkUtils::JSONSerializeObject(KAAnyValue::Array{std::string("\xff")}));
  // Raw bytes have no JSON form and become a description instead: the bytes ab and 01 give a
  // length of 2 and 0xab01.
  EXPECT_EQ(KANetworkUtils::JSONSerializeObject(KAAnyValue::fromPropertyValue(
                platform::PropertyValue::Dictionary{{"raw", platform::Data{0xab, 1}}})),
            R"({"raw":"{length = 2, bytes = 0xab01}"})");

  EXPECT_EQ(KANetworkUtils::dateFormatter().string(0), "1970-01-01T00:00:00.000Z");
  // The space, the slash and the two UTF-8 bytes of é are escaped, while the colon and the
  // brackets stay as they are.
  EXPECT_EQ(KANetworkUtils::encodeURLParams("a b/é:[1]"), "a%20b%2F%C3%A9:[1]");
  // The pairs keep the order given, true becomes 1, the space is not escaped, and the last pair is
  // followed by an ampersand too.
  EXPECT_EQ(KANetworking::formattedParamString({{"b", 2}, {"a", "x y"}, {5, true}, {"r", 0.5}}),
            "b=2&a=x y&5=1&r=0.5&");
}

}  // namespace
}  // namespace kanalyticstest
