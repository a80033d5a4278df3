/*
 * Exercises the device logout endpoint through signed requests to the local accounts server. The
 * path and the signature identify the phone, while the access token decides which account is
 * signed out. The tests read the outcome from the service's tokens and devices, and try the
 * refresh token at the token endpoint. Refused requests must leave the account's access tokens in
 * place.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/localkelo/accounts/AccountsServerFixture.h"

namespace localkelo::testing {
namespace {

// Contains the value of kDeviceToken, so the path names the phone that the fixture registers.
constexpr const char* kLogoutPath = "/api/v1/account/self/user/self/device/dt-1001/logout";

class DeviceLogoutTest : public AccountsServerFixture {
 protected:
  // Signs as the fixture's phone whichever account the token belongs to. The request is a POST
  // that stands for a DELETE; passing false leaves out the header that says so.
  Reply logout(const std::string& accessToken, bool overrideMethod = true) {
    const auto signature = sign(kDeviceToken, kPushToken, *deviceKey().privateKey);
    std::map<std::string, std::string> headers{{"K-Authorization", signature.header},
                                               {"Authorization", "Kelo-oauthtoken " + accessToken}};
    if (overrideMethod) headers["X-HTTP-Method-Override"] = "DELETE";
    return send("POST", std::string(kLogoutPath) + "?" + signature.query, headers);
  }

  // The form repeats the values of kClientId and kClientSecret, so a refusal comes from the
  // refresh token and not from the client.
  Reply refreshOf(const std::string& refreshToken) {
    return send(
        "POST", "/oauth/v2/token", {},
        "grant_type=refresh_token&client_id=client-1&client_secret=secret-1&refresh_token=" + refreshToken);
  }
};

TEST_F(DeviceLogoutTest, SignsTheAccountOutOfThePhone) {
  const auto reply = logout(kAccessToken);
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.json["resource_name"], "logout");
  EXPECT_TRUE(service().tokens().accessTokensOf(kKuid).empty());
  EXPECT_EQ(refreshOf(kRefreshToken).json["error"], "invalid_grant");
  EXPECT_FALSE(service().devices().find(kDeviceToken));
}

TEST_F(DeviceLogoutTest, AnotherAccountsTokenSignsThatAccountOut) {
  seedAccount("2002", "at-2002");
  service().tokens().addRefreshToken({"2002", "rt-2002", kClientId, kClientSecret});
  // The same phone under a second account: its device token is new, but the push token and key are
  // those of dt-1001.
  service().registerDevice({"2002", "dt-2002", kPushToken, subjectPublicKeyInfo(*deviceKey().publicKey)});

  EXPECT_EQ(logout("at-2002").status, 200);
  EXPECT_EQ(refreshOf("rt-2002").json["error"], "invalid_grant");
  // The device dt-2002 is gone although the path named dt-1001, because the token belonged to
  // "2002".
  EXPECT_TRUE(service().devices().devicesOf("2002").empty());
  // The current account stays signed in.
  EXPECT_EQ(refreshOf(kRefreshToken).status, 200);
  EXPECT_TRUE(service().devices().find(kDeviceToken));
}

TEST_F(DeviceLogoutTest, NeedsTheDeleteOverride) {
  const auto reply = logout(kAccessToken, false);
  EXPECT_EQ(reply.status, 405);
  EXPECT_FALSE(service().tokens().accessTokensOf(kKuid).empty());
}

TEST_F(DeviceLogoutTest, MustBeSignedByTheDeviceInThePath) {
  // This device is registered with the key that signs below, so its signature is valid in itself.
  // The 403 comes from the path naming dt-1001 instead.
  service().registerDevice({kKuid, "dt-other", "push-other", subjectPublicKeyInfo(*otherKey().publicKey)});
  const auto signature = sign("dt-other", "push-other", *otherKey().privateKey);
  const auto reply = send("POST", std::string(kLogoutPath) + "?" + signature.query,
                          {{"K-Authorization", signature.header},
                           {"Authorization", "Kelo-oauthtoken at-1001"},
                           {"X-HTTP-Method-Override", "DELETE"}});
  EXPECT_EQ(reply.status, 403);
  EXPECT_EQ(reply.json["errors"][0]["code"], "Z114");
  EXPECT_FALSE(service().tokens().accessTokensOf(kKuid).empty());
}

TEST_F(DeviceLogoutTest, UnregisteredDeviceHasNoLogoutPath) {
  // Sent without a signature or token, and still answered with 404: an unknown device in the path
  // is enough for that.
  const auto reply = send("POST", "/api/v1/account/self/user/self/device/dt-9/logout",
                          {{"X-HTTP-Method-Override", "DELETE"}});
  EXPECT_EQ(reply.status, 404);
}

}  // namespace
}  // namespace localkelo::testing
