/*
 * Follows access and refresh tokens from grant to end: what the token endpoint answers to good and
 * bad bodies, when a granted access token stops working, and how the server's sign-out ends one
 * account's tokens. Whether an access token still works is found by fetching the account's photo
 * with it, so the tests store a photo first. Time passes only by advancing the fixture's clock,
 * which makes the moment of expiry exact.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "localkelo/accounts/AccountSignOutEndpoint.h"
#include "tests/localkelo/accounts/AccountsServerFixture.h"

namespace localkelo::testing {
namespace {

class TokenEndpointTest : public AccountsServerFixture {
 protected:
  // Sends no headers: the client identifies itself by the client_id and client_secret in the form
  // body.
  Reply refresh(const std::string& body) { return send("POST", "/oauth/v2/token", {}, body); }
};

struct GrantCase {
  const char* name;
  std::string body;
  int status;
  const char* error;  // null when a token is granted
};

class RefreshGrantTest : public TokenEndpointTest, public ::testing::WithParamInterface<GrantCase> {};

TEST_P(RefreshGrantTest, AnswersTokenOrRefusal) {
  const auto reply = refresh(GetParam().body);
  EXPECT_EQ(reply.status, GetParam().status);
  if (GetParam().error) {
    EXPECT_EQ(reply.json.value("error", ""), GetParam().error);
    EXPECT_FALSE(reply.json.contains("access_token"));
  } else {
    ASSERT_TRUE(reply.json["access_token"].is_string());
    // The lifetime is given in milliseconds, the unit of the constant, and not in the seconds
    // usual in OAuth.
    EXPECT_EQ(reply.json["expires_in"], TokenStore::kAccessTokenLifetimeMilliseconds);
  }
}

// "%2D" and "%2d" both stand for a hyphen, so hex digits must decode in either case. With a known
// grant type, a missing token or code is invalid_request, while one that is present but unknown is
// invalid_grant. The grant type is judged first, so an empty body is unsupported_grant_type.
INSTANTIATE_TEST_SUITE_P(
    Grants, RefreshGrantTest,
    ::testing::Values(
        GrantCase{"Unescaped",
                  "grant_type=refresh_token&client_id=client-1&client_secret=secret-1&refresh_token=rt-1001",
                  200, nullptr},
        GrantCase{
            "Escaped",
            "grant_type=refresh_token&client_id=client%2D1&client_secret=secret%2d1&refresh_token=rt-1001",
            200, nullptr},
        GrantCase{"WrongSecret",
                  "grant_type=refresh_token&client_id=client-1&client_secret=x&refresh_token=rt-1001", 400,
                  "invalid_grant"},
        GrantCase{"OtherClient",
                  "grant_type=refresh_token&client_id=client-2&client_secret=secret-1&refresh_token=rt-1001",
                  400, "invalid_grant"},
        GrantCase{"UnknownToken",
                  "grant_type=refresh_token&client_id=client-1&client_secret=secret-1&refresh_token=rt-9",
                  400, "invalid_grant"},
        GrantCase{"NoRefreshToken", "grant_type=refresh_token&client_id=client-1&client_secret=secret-1", 400,
                  "invalid_request"},
        GrantCase{"OtherGrant", "grant_type=password&username=a", 400, "unsupported_grant_type"},
        GrantCase{"UnknownCode", "grant_type=authorization_code&code=abc", 400, "invalid_grant"},
        GrantCase{"NoCode", "grant_type=authorization_code&client_id=client-1", 400, "invalid_request"},
        GrantCase{"Empty", "", 400, "unsupported_grant_type"}),
    [](const auto& info) { return info.param.name; });

TEST_F(TokenEndpointTest, GrantedTokenAuthorisesUntilItsLifetimeHasPassed) {
  service().accounts().setPhoto(kKuid, platform::dataFromString("jpeg"));
  const auto granted = refresh(
      "grant_type=refresh_token&client_id=client-1&client_secret=secret-1&refresh_token=rt-1001&scope=a.READ,"
      "b.UPDATE");
  const std::string token = granted.json.value("access_token", "");
  const std::map<std::string, std::string> authorization{{"Authorization", "Kelo-oauthtoken " + token}};

  EXPECT_EQ(send("GET", "/api/v1/user/self/photo", authorization).status, 200);
  const auto tokens = service().tokens().accessTokensOf(kKuid);
  const auto issued =
      std::find_if(tokens.begin(), tokens.end(), [&](const auto& t) { return t.accessToken == token; });
  // Ends the test before the iterator is dereferenced, which would be undefined for end().
  ASSERT_NE(issued, tokens.end());
  // The scope text is split at its comma: "a.READ,b.UPDATE" becomes two entries in the order sent.
  EXPECT_EQ(issued->scopes, (std::vector<std::string>{"a.READ", "b.UPDATE"}));

  // Advances by exactly the lifetime and no more; that is already enough for the token to be
  // refused.
  clock->advance(std::chrono::milliseconds(TokenStore::kAccessTokenLifetimeMilliseconds));
  const auto expired = send("GET", "/api/v1/user/self/photo", authorization);
  EXPECT_EQ(expired.status, 401);
  EXPECT_EQ(expired.json["errors"][0]["code"], "Z221");

  // Hours of use keep no more than the tokens that still work: what is saved does not grow.
  const auto kept = service().tokens().accessTokensOf(kKuid).size();
  // Each round grants a token and then lets it expire. If expired ones stayed in the store, the
  // twelve rounds would add twelve entries.
  for (int hour = 0; hour < 12; ++hour) {
    ASSERT_EQ(
        refresh("grant_type=refresh_token&client_id=client-1&client_secret=secret-1&refresh_token=rt-1001")
            .status,
        200);
    clock->advance(std::chrono::milliseconds(TokenStore::kAccessTokenLifetimeMilliseconds));
  }
  EXPECT_FALSE(service().tokens().grantOf(token)) << "an expired token is dropped";
  // At most, not equal: the earlier count was taken just after a token expired and may still
  // include it, so the final count may be lower.
  EXPECT_LE(service().tokens().accessTokensOf(kKuid).size(), kept);
}

// The server's own sign-out of an account refuses each of its tokens from then on, access and
// refresh, and leaves every other account's; a body naming no known account changes nothing.
TEST_F(TokenEndpointTest, TheServersSignOutRefusesEveryTokenOfThatAccountOnly) {
  seedAccount("1002", "at-1002");
  // Both accounts get a photo, so a failed fetch later on points to the token and not to a missing
  // picture.
  for (const auto* kuid : {kKuid, "1002"})
    service().accounts().setPhoto(kuid, platform::dataFromString("jpeg"));
  const auto photoWith = [this](const std::string& token) {
    return send("GET", "/api/v1/user/self/photo", {{"Authorization", "Kelo-oauthtoken " + token}}).status;
  };
  // The kuid must be text: 1001 as a number is malformed, 400, while the well-formed but unknown
  // "9999" is 404.
  const struct {
    const char* body;
    int status;
  } refused[] = {{"[]", 400}, {"{}", 400}, {R"({"kuid":1001})", 400}, {R"({"kuid":"9999"})", 404}};
  for (const auto& each : refused) {
    EXPECT_EQ(send("POST", AccountSignOutEndpoint::kPath, {}, each.body).status, each.status) << each.body;
  }
  // Checked before the real sign-out, because one of the refused bodies named this account by
  // number and must not have signed it out.
  EXPECT_EQ(photoWith(kAccessToken), 200);

  const auto signedOut = send("POST", AccountSignOutEndpoint::kPath, {}, R"({"kuid":"1001"})");
  ASSERT_EQ(signedOut.status, 200) << signedOut.body;
  EXPECT_EQ(signedOut.json, (nlohmann::json{{"signed_out", true}}));
  EXPECT_EQ(photoWith(kAccessToken), 401);
  // The same body is granted a token while the account is signed in. Were the refresh token left
  // alive, a client could get a new access token straight after the sign-out.
  EXPECT_EQ(
      refresh("grant_type=refresh_token&client_id=client-1&client_secret=secret-1&refresh_token=rt-1001")
          .json.value("error", ""),
      "invalid_grant");
  EXPECT_EQ(photoWith("at-1002"), 200);
}

}  // namespace
}  // namespace localkelo::testing
