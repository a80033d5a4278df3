/*
 * Runs app-search fetches end to end against the fixture's local search server and checks what the
 * completion receives. A helper plants a reply, sends a query, pumps until an outcome is recorded
 * and then drains the main queue, so that a second completion would show in the count. The tests
 * vary body and status and judge the recorded response, error and thread; one reads back the
 * request the server saw.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "localkelo/search/SearchService.h"
#include "search_client/AppSearch/AppSearchRequestParams.h"
#include "search_client/AppSearch/AppSearchResponse.h"
#include "search_client/AppSearch/KSAppSearchAPI.h"
#include "tests/search_client/Recorder.h"
#include "tests/search_client/ScriptedAuthAdapter.h"
#include "tests/search_client/SearchClientFixture.h"

namespace searchclienttest {
namespace {

using searchclient::APIRequestErrorCode;
using searchclient::AppSearchError;
using searchclient::AppSearchResponse;
using ::testing::IsEmpty;

struct AppSearchOutcome {
  std::shared_ptr<AppSearchResponse> response;
  std::optional<AppSearchError> error;
};

class KSAppSearchAPITest : public SearchClientFixture {
 protected:
  KSAppSearchAPITest() { startClient(std::make_shared<ScriptedAuthAdapter>()); }

  // The recorder belongs to the fixture and keeps its outcomes, so call this once per test: a
  // second call would find the count already above zero, stop waiting and return the first
  // outcome.
  Recorder<AppSearchOutcome>::Call fetch(int status, const std::string& body) {
    localkelo::Response reply;
    reply.status = status;
    reply.body = body;
    kelo.searchService().setRelatedProductsReply(reply);
    // The API object is a temporary, gone before the pump starts, so the fetch must not need it to
    // live on. The callback holds its own pointer to the recorder.
    searchclient::KSAppSearchAPI().fetchAppSearchData(
        *searchclient::AppSearchRequestParams::AppSearchRequestParamsBuilder().setQuery("books").build(),
        [outcomes = outcomes](std::shared_ptr<AppSearchResponse> response,
                              std::optional<AppSearchError> error) {
          outcomes->record({std::move(response), std::move(error)});
        });
    pumpUntil([&] { return outcomes->count() > 0; });
    drainMain();
    EXPECT_EQ(outcomes->count(), 1U);
    return outcomes->first();
  }

  std::shared_ptr<Recorder<AppSearchOutcome>> outcomes = std::make_shared<Recorder<AppSearchOutcome>>();
};

struct ListCase {
  std::string name;
  std::string body;
  std::vector<std::string> apps;
};

class RelatedProducts : public KSAppSearchAPITest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(RelatedProducts, AreTheAppNamesOfTheReply) {
  const auto call = fetch(200, GetParam().body);
  ASSERT_FALSE(call.value.error.has_value());
  EXPECT_TRUE(call.onMainThread);
  EXPECT_EQ(call.value.response->serviceList(), GetParam().apps);
  EXPECT_FALSE(call.value.response->noOfResults().has_value());
  EXPECT_FALSE(call.value.response->timeTaken().has_value());
}

// A 200 reply that is an object succeeds even when its contents are unusable; the list just comes
// back empty. An object without iam_app_name is skipped alone, but a non-object entry or a number
// drops the names beside it too: with rank 2 in the second entry, Ledgr is lost along with Billr.
INSTANTIATE_TEST_SUITE_P(
    KSAppSearchAPI, RelatedProducts,
    ::testing::Values(
        ListCase{"NoResults", R"({"service_name":"appsearch","result_objects":[]})", {}},
        ListCase{
            "InOrderSkippingThoseWithoutName",
            R"({"service_name":"appsearch","result_objects":[{"iam_app_name":"Ledgr"},{"other":"x"},{"iam_app_name":"Billr"}]})",
            {"Ledgr", "Billr"}},
        ListCase{
            "ANumberAnywhereEmptiesTheList",
            R"({"service_name":"appsearch","result_objects":[{"iam_app_name":"Ledgr"},{"iam_app_name":"Billr","rank":2}]})",
            {}},
        ListCase{"AnEntryThatIsNoObject",
                 R"({"service_name":"appsearch","result_objects":[{"iam_app_name":"Ledgr"},"Billr"]})",
                 {}},
        ListCase{
            "AnotherService", R"({"service_name":"search","result_objects":[{"iam_app_name":"Ledgr"}]})", {}},
        ListCase{"NoServiceName", R"({"result_objects":[{"iam_app_name":"Ledgr"}]})", {}}),
    [](const auto& info) { return info.param.name; });

TEST_F(KSAppSearchAPITest, SendsTheRequestsParameters) {
  fetch(200, "{}");
  const auto query = localkelo::SearchService::queryParameters(kelo.search().requests().at(0));
  EXPECT_EQ(query.at("query"), "books");
  // The test sets just the query, so is_ks and site_name must come from the client.
  EXPECT_EQ(query.at("is_ks"), "true");
  EXPECT_EQ(query.at("site_name"), "kelo");
}

TEST_F(KSAppSearchAPITest, AServerErrorKeepsTheTransportsCode) {
  // The body is a plain object, so the error here comes from the status.
  const auto call = fetch(500, "{}");
  EXPECT_EQ(call.value.response, nullptr);
  ASSERT_TRUE(call.value.error.has_value());
  EXPECT_EQ(call.value.error->getErrorCode(), APIRequestErrorCode::SERVER_ERROR);
  EXPECT_EQ(call.value.error->getErrorCause(), "Server error:");
  EXPECT_THAT(consoleLines().back(), ::testing::HasSubstr("Error while fetching app Search Data"));
}

class NotAnObject : public KSAppSearchAPITest, public ::testing::WithParamInterface<std::string> {};

TEST_P(NotAnObject, IsAnInvalidResponseAnsweredOnce) {
  const auto call = fetch(200, GetParam());
  EXPECT_EQ(call.value.response, nullptr);
  ASSERT_TRUE(call.value.error.has_value());
  EXPECT_EQ(call.value.error->getErrorCode(), APIRequestErrorCode::INVALID_RESPONSE);
}

// These are valid JSON with an array, a number, a string or null at the top, so what gets refused
// is the type and not the syntax.
INSTANTIATE_TEST_SUITE_P(KSAppSearchAPI, NotAnObject, ::testing::Values("[]", "7", R"("appsearch")", "null"));

}  // namespace
}  // namespace searchclienttest
