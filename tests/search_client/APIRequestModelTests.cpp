/*
 * Checks the values that search requests and their errors are built from. The first part pins
 * error codes to their exact message texts in both directions and checks what an error object
 * reports. The second part builds requests through the fixture and looks at the host, app
 * identifier and platform they carry. The app identifier comes from the main bundle and is kept
 * after its first use, so a test must set up its bundle before asking for it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/foundation/Bundle.h"
#include "search_client/Config/SearchClientKitConfig.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_client/Model/APIRequestError.h"
#include "search_client/Model/APIRequestErrorCode.h"
#include "search_client/Model/APIRequestParamConstants.h"
#include "search_client/Networks/KSClientAuthAdapter.h"
#include "search_client/Search/SearchRequestParams.h"
#include "tests/search_client/SearchClientFixture.h"

namespace searchclienttest {
namespace {

using searchclient::APIRequestErrorCode;

struct CodeCase {
  APIRequestErrorCode code;
  std::string message;
};

class ErrorCodeMessage : public ::testing::TestWithParam<CodeCase> {};

// Runs once per row below. Going both ways means two codes cannot share a message without one of
// them failing.
TEST_P(ErrorCodeMessage, IsItsRawValueBothWays) {
  EXPECT_EQ(searchclient::rawValue(GetParam().code), GetParam().message);
  EXPECT_EQ(searchclient::apiRequestErrorCodeFromRawValue(GetParam().message), GetParam().code);
}

// The texts are raw values and must match character for character, including unusual spellings.
// Adjacent literals join into one string, so the spaces at their ends count. A new code is covered
// only once it has a row here.
INSTANTIATE_TEST_SUITE_P(
    APIRequestErrorCode, ErrorCodeMessage,
    ::testing::Values(
        CodeCase{APIRequestErrorCode::SUCCESS, "API request successfully handled"},
        CodeCase{APIRequestErrorCode::SERVER_ERROR,
                 "API request failed due to server error, something went wrong in server end"},
        CodeCase{APIRequestErrorCode::INVALID_RESPONSE,
                 "API request failed as server sent an invalid response for the request"},
        CodeCase{APIRequestErrorCode::UNAUTHORIZED_ACCESS,
                 "API request failed as trying to access the resource(s) which you have no access to"},
        CodeCase{APIRequestErrorCode::BAD_REQUEST,
                 "Bad API request as one or more parameter failed to meet the API contract, check errorCause "
                 "for more "
                 "details"},
        CodeCase{APIRequestErrorCode::UNKNOWN_ERROR, "API request failed due to an unknown error"},
        CodeCase{APIRequestErrorCode::TOKEN_FETCH_ERROR, "Fetching OAuth token from IAM SDK failed"},
        CodeCase{APIRequestErrorCode::NOT_FOUND, "Resource not availble"},
        CodeCase{APIRequestErrorCode::RESPONSE_TOO_LARGE,
                 "API request failed as the server sent more than the request takes"}));

TEST(APIRequestErrorCode, OnlyAnExactMessageMakesACode) {
  // The stored text spells the word "availble", so the usual spelling finds no code; the next line
  // shows that case matters as well.
  EXPECT_EQ(searchclient::apiRequestErrorCodeFromRawValue("Resource not available"), std::nullopt);
  EXPECT_EQ(searchclient::apiRequestErrorCodeFromRawValue("resource not availble"), std::nullopt);
}

TEST(APIRequestError, KeepsTheCauseItWasMadeWith) {
  // A default-made error holds the SUCCESS code together with a placeholder cause, so the cause
  // text alone does not signal a failure.
  EXPECT_EQ(searchclient::APIRequestError().getErrorCause(), "Error cause not available");
  EXPECT_EQ(searchclient::APIRequestError().getErrorCode(), APIRequestErrorCode::SUCCESS);
  const searchclient::APIRequestError error(APIRequestErrorCode::UNKNOWN_ERROR, "timeout");
  EXPECT_EQ(error.getErrorCause(), "timeout");
  EXPECT_EQ(error.getErrorCode(), APIRequestErrorCode::UNKNOWN_ERROR);
}

class APIRequestParamsTest : public SearchClientFixture {
 protected:
  // Sets only the search type, so the other values the tests read are those the builder fills in
  // by itself.
  static std::shared_ptr<searchclient::SearchRequestParams> anyRequest() {
    return searchclient::SearchRequestParams::SearchRequestParamsBuilder().setSearchType("all").build();
  }
};

TEST_F(APIRequestParamsTest, TakeTheConfiguredHostWhenMade) {
  // One request is built before the client starts and one after, and both must carry the same
  // host.
  const auto before = anyRequest();
  startClient(std::make_shared<searchclient::KSClientAuthAdapter>());
  const auto after = anyRequest();
  EXPECT_EQ(before->searchServerURL(), "search.kelo.test");
  EXPECT_EQ(after->searchServerURL(), "search.kelo.test");
  EXPECT_EQ(after->appIdentifier(), kHostBundleIdentifier);
  EXPECT_EQ(after->appPlatform(), "iOS");
}

TEST_F(APIRequestParamsTest, AppWithoutBundleIdentifierSendsTheFallback) {
  // The property list is valid but has no keys, so there is no identifier to read and the fallback
  // is used, both by the constant and by a request built from it.
  useHostBundle("Anonymous.app", "<plist version=\"1.0\"><dict/></plist>");
  EXPECT_EQ(searchclient::APIRequestParamConstants::AppInfoParamValues::AppBundleID(),
            "com.kelo.ask.ori.search.dev");
  EXPECT_EQ(anyRequest()->appIdentifier(), "com.kelo.ask.ori.search.dev");
}

TEST_F(APIRequestParamsTest, TheBundleIdentifierIsWorkedOutOnce) {
  EXPECT_EQ(searchclient::APIRequestParamConstants::AppInfoParamValues::AppBundleID(), kHostBundleIdentifier);
  // Swaps the main bundle after the first lookup. An identifier worked out again from the new
  // bundle would differ, so the unchanged value shows that the first one was kept.
  platform::Bundle::setMain(platform::Bundle(device.path() / "Elsewhere.app"));
  EXPECT_EQ(searchclient::APIRequestParamConstants::AppInfoParamValues::AppBundleID(), kHostBundleIdentifier);
}

}  // namespace
}  // namespace searchclienttest
