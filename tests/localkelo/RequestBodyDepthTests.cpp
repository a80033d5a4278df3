/*
 * Sends JSON nested past what a parser should follow to endpoints of the accounts and analytics
 * servers, and expects a plain 400 from each. Every case carries its own path and body, and one
 * flag picks both the way it is sent and the server it goes to. A second request to that same
 * server then shows that it still answers after the refusal.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "localkelo/analytics/AnalyticsService.h"
#include "platform/net/URLRequest.h"
#include "tests/localkelo/accounts/AccountsServerFixture.h"
#include "tests/support/NestedJSON.h"

namespace localkelo::testing {
namespace {

const std::string kDeepValue = keyvanttest::nestedJSONArrays(keyvanttest::kOverflowingDepth);
const std::string kDeepBodyAnalyticsQuery = std::string("?mode=1&identifier=") + AnalyticsService::kBundleIdentifier;

// A body whose shape each endpoint takes, with one member nested far past any real request.
struct DeepBody {
  const char* name;
  const char* method;
  std::string path;
  std::string body;
  bool signedByThePhone;
};

// GoogleTest finds this overload through the namespace of DeepBody and prints the short name in
// place of the whole parameter, whose body is huge.
void PrintTo(const DeepBody& deep, std::ostream* out) { *out << deep.name; }

class RequestBodyDepthTest : public AccountsServerFixture, public ::testing::WithParamInterface<DeepBody> {
 protected:
  // Must choose by the same flag as the test body does, or the health check would ask a server
  // that never saw the deep body.
  Server& server() { return GetParam().signedByThePhone ? kelo.accounts() : kelo.analytics(); }

  Reply sendAnalytics(const std::string& pathAndQuery, const std::string& body) {
    platform::net::URLRequest request(urlFor(kelo.analytics(), pathAndQuery));
    request.setHTTPMethod("POST");
    request.setValue(AnalyticsService::kApiKey, "kak");
    request.setValue("UUID-1", "uuid");
    request.setValue("application/json", "Content-Type");
    request.setHTTPBody(platform::dataFromString(body));
    return send(request);
  }
};

TEST_P(RequestBodyDepthTest, IsRefusedAndTheServerKeepsServing) {
  const auto& deep = GetParam();
  // The method is read only on the signed branch, since sendAnalytics always posts. The analytics
  // query is appended here, so those cases list a bare path.
  const auto reply = deep.signedByThePhone ? sendSigned(deep.method, deep.path, deep.body)
                                           : sendAnalytics(deep.path + kDeepBodyAnalyticsQuery, deep.body);
  EXPECT_EQ(reply.status, 400) << reply.body;

  platform::net::URLRequest health(urlFor(server(), "/health"));
  EXPECT_EQ(send(health).status, 200);
}

const std::string kDeepBodyNumbersPath = std::string(AccountsServerFixture::kSelfUserPath) + "/mfamobile";

// The deep value stands where each endpoint has an ordinary member, with the JSON closed properly
// around it, so that depth is what sets the body apart. The names become test name suffixes, which
// GoogleTest wants unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Endpoints, RequestBodyDepthTest,
    ::testing::Values(
        DeepBody{"RecoveryNumber", "POST", kDeepBodyNumbersPath,
                 R"({"mfamobile":{"mobile":)" + kDeepValue + R"(,"countrycode":"IN"}})", true},
        DeepBody{"ModeUpdate", "PUT", std::string(AccountsServerFixture::kSelfUserPath) + "/device/dt-1001/modeupdate",
                 R"({"modeupdate":{"mode":)" + kDeepValue + "}}", true},
        DeepBody{"DeviceUpdate", "PUT", std::string(AccountsServerFixture::kSelfUserPath) + "/device/push-1001",
                 R"({"device":{"device_name":)" + kDeepValue + "}}", true},
        DeepBody{"EventBatch", "POST", "/api/kanalytic/v3/addevents",
                 R"({"deviceinfo":{},"events":[{"starttime":0,"endtime":0,"eventgroup":"g","event":"e",)"
                 R"("screenname":"S","customprop":)" +
                     kDeepValue + "}]}",
                 false},
        DeepBody{"Crash", "POST", "/api/kanalytic/v3/addnewioscrash",
                 R"({"crashes":[{"ERROR":)" + kDeepValue + "}]}", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace localkelo::testing
