/*
 * Checks how the lists of languages, time zones and countries are fetched and then kept in the
 * user defaults. One parameterized suite runs the same steps for the three getters through a
 * member pointer, and a probe takes the place of the caller's completion. Two separate tests cover
 * a reply whose list is unusable and a list that was stored before the first call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "app/PVEnvironment.h"
#include "app/PVUtil.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/app/services/CompletionProbe.h"
#include "tests/app/services/ServicesFixture.h"

namespace servicestest {
namespace {

using ListProbe = CompletionProbe<std::optional<nlohmann::json>>;
using Fetch = void (keyvant::PVUtil::*)(keyvant::PVUtil::ListCompletion);

struct ListCase {
  const char* name;
  Fetch fetch;
  const char* defaultsKey;
  const char* query;
};

class GeographicListTest : public ServicesFixture, public ::testing::WithParamInterface<ListCase> {
 protected:
  // The probe is returned as a copy, which still shares its state with the callback.
  ListProbe fetch() {
    ListProbe probe;
    (keyvant::PVUtil::shared().get()->*GetParam().fetch)(probe.callback());
    // The reply arrives after the getter has returned, so the test has to wait; reading the value
    // before the first call would find nothing there.
    pumpUntil([&] { return probe.called(); });
    return probe;
  }

  std::size_t listRequests() { return requestsTo("/api/public/v1/geodetails").size(); }
};

TEST_P(GeographicListTest, FetchedOnceThenAnsweredFromTheDefaults) {
  const auto first = fetch();
  EXPECT_TRUE(first.onMainThread());
  const auto list = first.value<0>();
  ASSERT_TRUE(list);
  ASSERT_TRUE(list->is_array());
  EXPECT_FALSE(list->empty());
  ASSERT_EQ(listRequests(), 1u);
  EXPECT_EQ(requestsTo("/api/public/v1/geodetails")[0].query, GetParam().query);
  // The list is public, so no token goes along.
  EXPECT_FALSE(requestsTo("/api/public/v1/geodetails")[0].header("Authorization"));
  EXPECT_TRUE(platform::UserDefaults::standard().arrayForKey(GetParam().defaultsKey));

  // Calls the getter directly and not through fetch(), whose waiting would hide an answer that
  // comes late.
  ListProbe again;
  (keyvant::PVUtil::shared().get()->*GetParam().fetch)(again.callback());
  EXPECT_TRUE(again.called());  // at once, from the defaults
  EXPECT_EQ(again.value<0>(), list);
  EXPECT_EQ(listRequests(), 1u);
}

TEST_P(GeographicListTest, AFailedFetchAnswersNoneAndCachesNothing) {
  // Without a signed-in account the configuration's server is asked: here one without the list.
  keyvant::PVEnvironment::shared().setAccountsBaseURL(kConfiguration, "https://search.kelo.test");
  const auto probe = fetch();
  EXPECT_FALSE(probe.value<0>());
  EXPECT_EQ(probe.calls(), 1);
  // Asks for an object of any type, so that a cached error or null value would be noticed too.
  EXPECT_FALSE(platform::UserDefaults::standard().object(GetParam().defaultsKey));
}

// The last argument turns the name of each row into the test's suffix, so a failure shows which
// list broke.
INSTANTIATE_TEST_SUITE_P(
    Lists, GeographicListTest,
    ::testing::Values(ListCase{"Languages", &keyvant::PVUtil::getAllLanguages, "languages", "get=languages"},
                      ListCase{"TimeZones", &keyvant::PVUtil::getAlltimeZones, "timezones", "get=timezones"},
                      ListCase{"Countries", &keyvant::PVUtil::getAllCountries, "countries", "get=countries"}),
    [](const auto& info) { return info.param.name; });

class GeographicListReplyTest : public ServicesFixture {};

TEST_F(GeographicListReplyTest, AReplyWithoutTheListAnswersNone) {
  kelo.accounts().handle("GET", "/api/public/v1/geodetails", [](const localkelo::RecordedRequest&) {
    localkelo::Response response;
    // This is valid JSON with an array in it, but its entries are numbers. Parsing successfully is
    // therefore not enough for an answer.
    response.body = R"({"LANGUAGE":[1,2]})";
    return response;
  });
  ListProbe probe;
  keyvant::PVUtil::shared()->getAllLanguages(probe.callback());
  pumpUntil([&] { return probe.called(); });
  EXPECT_FALSE(probe.value<0>());
}

TEST_F(GeographicListReplyTest, AStoredListIsUsedWithoutAnyRequest) {
  platform::UserDefaults::standard().set(
      platform::PropertyValue::Array{platform::PropertyValue::Dictionary{{"code", "fr"}}}, "languages");
  ListProbe probe;
  keyvant::PVUtil::shared()->getAllLanguages(probe.callback());
  // Checked without waiting: a stored list is answered before the getter returns.
  ASSERT_TRUE(probe.called());
  // The stored property values come back as the equivalent JSON, here one object with the code
  // "fr".
  EXPECT_EQ(probe.value<0>(), nlohmann::json::parse(R"([{"code":"fr"}])"));
  EXPECT_TRUE(kelo.accounts().requests().empty());
}

}  // namespace
}  // namespace servicestest
