/*
 * Sends requests to the local analytics server and checks both its answers and what the service
 * object kept. In the tests, post() builds a request, hands it to the session and waits in
 * pumpUntil until the completion handler has stored the exchange. Tests that need a known device
 * start with registerDevice(), since the id it returns goes into the deviceid parameter of later
 * requests. State is read back through service(), which belongs to the same LocalKelo that the
 * requests go to, so the calls within one test build on each other.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "localkelo/LocalKelo.h"
#include "localkelo/analytics/AnalyticsService.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLSession.h"
#include "tests/support/LocalKeloFixture.h"

namespace localkelo {
namespace {

using ::testing::HasSubstr;

// "m1" as the SDK encrypts it.
constexpr const char* kEncryptedUser = "SZ1jXJqY0Q16gXkhP8kqnQ==";
constexpr const char* kDefaultQuery = "?mode=1&identifier=com.kelo.inhouse.keyvant";

// A status of 0 means that no response came. The body stays null without data and is a discarded
// value when the data is no JSON.
struct AnalyticsExchange {
  int status = 0;
  nlohmann::json body;
};

using Headers = std::vector<std::pair<std::string, std::string>>;

class AnalyticsServiceTest : public testsupport::LocalKeloFixture {
 protected:
  // One POST as the SDK sends it, with the API key unless the headers name another.
  AnalyticsExchange post(const std::string& target, Headers headers, const std::string& body = "") {
    platform::net::URLRequest request(urlFor(kelo.analytics(), target));
    request.setHTTPMethod("POST");
    request.setValue(AnalyticsService::kApiKey, "kak");
    request.setValue("application/json", "Content-Type");
    // Applied after the defaults, so that a caller's value for the same name replaces them:
    // {"kak", "wrong"} takes the place of the valid key this way.
    for (const auto& [name, value] : headers) request.setValue(value, name);
    request.setHTTPBody(platform::dataFromString(body));
    // The handler holds its own reference, so an answer that comes after post() has returned still
    // writes to live memory. The optional tells "nothing yet" apart from an exchange whose status
    // is 0.
    auto exchange = std::make_shared<std::optional<AnalyticsExchange>>();
    session
        ->dataTask(request,
                   [exchange](auto data, auto response, auto) {
                     AnalyticsExchange received;
                     if (response) received.status = response->statusCode();
                     if (data)
                       received.body = nlohmann::json::parse(platform::stringFromData(*data), nullptr, false);
                     *exchange = received;
                   })
        ->resume();
    pumpUntil([&] { return exchange->has_value(); });
    // If the wait ended without an answer, the caller gets status 0 and its expectation fails,
    // where reading the empty optional would be undefined.
    return exchange->value_or(AnalyticsExchange{});
  }

  // Gives back the id under "data", or 0 when the answer is an object without that key. An answer
  // that is no JSON object makes value() throw. A repeated call with the default uuid speaks for
  // the same device.
  std::int64_t registerDevice(const std::string& uuid = "UUID-1") {
    const auto exchange = post(std::string("/api/kanalytic/v3/regdevice") + kDefaultQuery, {{"uuid", uuid}},
                               R"({"model":"phone"})");
    return exchange.body.value("data", std::int64_t{0});
  }

  // Builds a batch of `count` complete records whose starttime runs from 0 to count - 1. The tests
  // use 50 as the largest batch accepted and 51 as the first one refused.
  static std::string events(std::size_t count) {
    nlohmann::json records = nlohmann::json::array();
    for (std::size_t i = 0; i < count; ++i) {
      records.push_back({{"starttime", i},
                         {"endtime", 0},
                         {"eventgroup", "g"},
                         {"event", "e"},
                         {"screenname", "S"},
                         {"eventid", "69"}});
    }
    return nlohmann::json{{"events", records}}.dump();
  }

  AnalyticsService& service() { return kelo.analyticsService(); }

  std::shared_ptr<platform::net::URLSession> session =
      platform::net::URLSession::sessionWithConfiguration({}, nullptr, platform::DispatchQueue::main());
};

// The rows run in order against one server, so the counts checked after the loop are the sum of
// what all of them left behind.
TEST_F(AnalyticsServiceTest, ChecksKeyQueryAndHeadersOfEveryCall) {
  const auto deviceId = registerDevice();
  ASSERT_GT(deviceId, 0);
  const std::string withDevice = std::string(kDefaultQuery) + "&deviceid=" + std::to_string(deviceId);
  struct Case {
    std::string target;
    Headers headers;
    int status;
  };
  // Neighbouring rows differ in little, so that each status has one cause. A wrong key gives 401,
  // while a wrong mode, identifier or header gives 400. apiconfig/get is the reverse of the
  // others: it answers 200 without the query and 400 with it. trackoff refuses a uuid sent beside
  // a registered deviceid, and getupdateinfo exists under v4 but not under v3.
  const Case cases[] = {
      {std::string("/api/kanalytic/v3/regdevice") + kDefaultQuery, {{"kak", "wrong"}, {"uuid", "U"}}, 401},
      {"/api/kanalytic/v3/regdevice?mode=3&identifier=com.kelo.inhouse.keyvant", {{"uuid", "U"}}, 400},
      {"/api/kanalytic/v3/regdevice?mode=0&identifier=com.other", {{"uuid", "U"}}, 400},
      {std::string("/api/kanalytic/v3/regdevice") + kDefaultQuery, {}, 400},
      {"/api/kanalytic/apiconfig/get", {{"uuid", "U"}}, 200},
      {std::string("/api/kanalytic/apiconfig/get") + kDefaultQuery, {{"uuid", "U"}}, 400},
      {std::string("/api/kanalytic/v3/trackoff") + kDefaultQuery + "&deviceid=77", {}, 400},
      {"/api/kanalytic/v3/trackoff" + withDevice, {{"uuid", "U"}}, 400},
      {"/api/kanalytic/v3/trackoff" + withDevice, {}, 200},
      {"/api/kanalytic/v3/reguser" + withDevice, {}, 400},
      {"/api/kanalytic/v3/reguser" + withDevice, {{"mam", "bm90IGVuY3J5cHRlZA=="}}, 400},
      {"/api/kanalytic/v3/reguser" + withDevice, {{"mam", kEncryptedUser}}, 200},
      {std::string("/api/kanalytic/v4/getupdateinfo") + kDefaultQuery, {{"uuid", "U"}}, 200},
      {std::string("/api/kanalytic/v3/getupdateinfo") + kDefaultQuery, {{"uuid", "U"}}, 404},
  };
  for (const auto& testCase : cases) {
    const auto exchange = post(testCase.target, testCase.headers, "{}");
    EXPECT_EQ(exchange.status, testCase.status) << testCase.target;
  }
  // Three rows call trackoff and three call reguser, and one of each is accepted. Counts of
  // exactly 1 show that the refused calls changed nothing.
  EXPECT_EQ(service().trackOffCount(), 1u);
  ASSERT_EQ(service().users().size(), 1u);
  EXPECT_EQ(service().users()[0].deviceId, deviceId);
  // The header carried the encrypted form, so the service must have decrypted it before keeping
  // it.
  EXPECT_EQ(service().users()[0].mam, "m1");
}

TEST_F(AnalyticsServiceTest, KeepsTheRecordsOfEachAcceptedBatchInArrivalOrder) {
  const auto deviceId = registerDevice();
  const std::string target =
      std::string("/api/kanalytic/v3/addevents") + kDefaultQuery + "&deviceid=" + std::to_string(deviceId);
  const auto accepted = post(target, {}, events(50));
  EXPECT_EQ(accepted.status, 200);
  EXPECT_EQ(accepted.body["status"], 2000);
  EXPECT_EQ(service().records(deviceId, "events").size(), 50u);

  struct Case {
    std::string body;
    const char* why;
  };
  // Each body breaks a single rule of the batch format and goes to the target that has just
  // accepted 50 records, so the 400 can come only from the body.
  const Case refusedBatches[] = {
      {events(51), "more than 50"},
      {R"({"events":[],"deviceinfo":{}})", "device information from a registered device"},
      {R"({"screenviews":[]})", "another operation's key"},
      {R"({"events":[{"starttime":1}]})", "a record without its keys"},
      {R"({"events":[{"starttime":1,"endtime":0,"eventgroup":"g","event":"e","screenname":"S","extra":1}]})",
       "an unknown key"},
      {"not json", "no JSON"},
  };
  for (const auto& batch : refusedBatches) EXPECT_EQ(post(target, {}, batch.body).status, 400) << batch.why;

  // A forced answer holds until the next one is set. refuseWithStatus shows in the body's "status"
  // as 2001, while failWithServerError shows in the HTTP status as 500.
  service().setBatchAnswer(AnalyticsService::BatchAnswer::refuseWithStatus);
  EXPECT_EQ(post(target, {}, events(1)).body["status"], 2001);
  service().setBatchAnswer(AnalyticsService::BatchAnswer::failWithServerError);
  EXPECT_EQ(post(target, {}, events(1)).status, 500);
  // Still the 50 of the first batch: neither the six refused bodies nor the two well-formed
  // batches under a forced answer added a record.
  EXPECT_EQ(service().records(deviceId, "events").size(), 50u);
}

// Uploads of megabytes sent again and again do not pile up: each kind keeps its newest within the
// bytes the server keeps of it.
TEST_F(AnalyticsServiceTest, KeepsTheNewestUploadsOfEachKindWithinItsBytes) {
  const auto deviceId = registerDevice();
  const std::string query = std::string(kDefaultQuery) + "&deviceid=" + std::to_string(deviceId);
  // Two fit in the bytes kept of a kind, three do not.
  const std::string large(3 * 1024 * 1024, 'l');
  struct Case {
    const char* name;
    std::string target;
    Headers headers;
    // The body of the upload numbered `at`, which the record kept says as "<at>".
    std::function<std::string(const std::string& at)> body;
    // A function rather than a value, because the table is built before the uploads and the
    // records must be read after them.
    std::function<std::vector<std::string>()> kept;
  };
  const Case cases[] = {
      {"crash reports",
       "/api/kanalytic/v3/addnewioscrash" + query,
       {{"uuid", "UUID-1"}},
       [&](const std::string& at) {
         // The number stands in angle brackets, which the filler of 'l' never contains, so a
         // search for "<2>" can match only the marker.
         return R"({"crashes":[{"crash":")" + large + R"(","last_function":"<)" + at +
                R"(>","cause":"c","customprop":"{}","crashsource":1,"buildgenerationkey":"b"}]})";
       },
       [&] { return service().crashes(); }},
      {"event batches",
       "/api/kanalytic/v3/addevents" + query,
       {},
       [&](const std::string& at) {
         return R"({"events":[{"starttime":1,"endtime":2,"eventgroup":"<)" + at +
                R"(>","event":"e","screenname":")" + large + R"("}]})";
       },
       [&] { return service().records(deviceId, "events"); }},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    for (const char* at : {"1", "2", "3"}) {
      ASSERT_EQ(post(testCase.target, testCase.headers, testCase.body(at)).body["status"], 2000);
    }

    // Each upload carries 3 MiB of filler. Two make 6 MiB and fit, the third would bring it to 9
    // MiB, so upload 1 is dropped and uploads 2 and 3 remain, oldest first.
    const auto kept = testCase.kept();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_THAT(kept[0], HasSubstr("<2>"));
    EXPECT_THAT(kept[1], HasSubstr("<3>"));
  }
}

// Without a deviceid in the query the device is known by its uuid header alone. The batch is then
// accepted only with "deviceinfo" beside the events, the very key that a registered device may not
// send.
TEST_F(AnalyticsServiceTest, AnUnregisteredDeviceSendsItsInformationWithTheBatch) {
  const std::string target = std::string("/api/kanalytic/v3/addevents") + kDefaultQuery;
  EXPECT_EQ(post(target, {{"uuid", "NEW"}}, events(1)).status, 400);
  auto body = nlohmann::json::parse(events(2));
  body["deviceinfo"] = {{"model", "phone"}};
  EXPECT_EQ(post(target, {{"uuid", "NEW"}}, body.dump()).status, 200);
  // No id was given, so the records are filed under device 0.
  EXPECT_EQ(service().records(0, "events").size(), 2u);
}

TEST_F(AnalyticsServiceTest, UsersOptStatusMappingsAndSeededAnswers) {
  const auto deviceId = registerDevice();
  const std::string withDevice = std::string(kDefaultQuery) + "&deviceid=" + std::to_string(deviceId);
  const auto kauid =
      post("/api/kanalytic/v3/reguser" + withDevice, {{"mam", kEncryptedUser}}).body.value("data", 0);
  // Registering the same user on the same device again gives the first id back instead of a new
  // one.
  EXPECT_EQ(post("/api/kanalytic/v3/reguser" + withDevice, {{"mam", kEncryptedUser}}).body["data"], kauid);
  EXPECT_EQ(post("/api/kanalytic/v3/setoptinoptout" + withDevice + "&userid=" + std::to_string(kauid) +
                     "&optstatus=true",
                 {})
                .status,
            200);
  EXPECT_EQ(service().users()[0].optStatus, true);
  EXPECT_EQ(
      post("/api/kanalytic/v3/mapdcdeviceid" + std::string(kDefaultQuery) + "&dc=EU", {{"uuid", "UUID-1"}})
          .status,
      200);
  // The mapping request carries no deviceid. The service finds the device by the header "UUID-1",
  // which is the uuid registerDevice() uses by default.
  EXPECT_EQ(service().dataCentreMappings()[deviceId], std::vector<std::string>{"EU"});
  EXPECT_EQ(post("/api/kanalytic/v3/unreguser" + withDevice + "&userid=" + std::to_string(kauid), {}).status,
            200);
  EXPECT_TRUE(service().users().empty());

  service().setRuleBook(R"({"status":2000,"criteria":[1]})");
  EXPECT_EQ(
      post("/api/kanalytic/v3/rateus/getorcriteria" + withDevice, {{"uuid", "UUID-1"}}).body["criteria"],
      nlohmann::json::array({1}));
}

// The seeded update offer asked onto the SDK's update screen: the offer the app fetches next says
// popup type 1 and the prompt kind, the rest as seeded; without an offer nothing changes.
TEST_F(AnalyticsServiceTest, AnOfferedUpdateCanBeAskedOntoTheUpdateScreen) {
  const std::string path = std::string("/api/kanalytic/v4/getupdateinfo") + kDefaultQuery;
  // With no offer seeded there is nothing to change: the call returns false and the answer holds
  // the bare status.
  EXPECT_FALSE(service().askForUpdateScreen(1));
  EXPECT_EQ(post(path, {{"uuid", "U"}}).body, nlohmann::json({{"status", 2000}}));
  const nlohmann::json offer = {{"updateid", 5},
                                {"updatedetails", {{"option", 1}, {"popuptype", 0}, {"version", "Version 3.0"}}}};
  // "result" is a string that itself holds JSON, hence the dump inside the dump here and the
  // second parse of the answer below.
  service().setUpdateInformation(nlohmann::json{{"status", 2000}, {"result", offer.dump()}}.dump());
  // The argument becomes "option", from 1 to 3, and popuptype goes from 0 to 1. The update id and
  // version must come through untouched.
  ASSERT_TRUE(service().askForUpdateScreen(3));
  const auto answer = post(path, {{"uuid", "U"}});
  ASSERT_EQ(answer.status, 200);
  const auto asked = nlohmann::json::parse(answer.body.at("result").get<std::string>());
  EXPECT_EQ(asked.at("updateid"), 5);
  EXPECT_EQ(asked.at("updatedetails").at("popuptype"), 1);
  EXPECT_EQ(asked.at("updatedetails").at("option"), 3);
  EXPECT_EQ(asked.at("updatedetails").at("version"), "Version 3.0");
}

}  // namespace
}  // namespace localkelo
