/*
 * Exercises browser sign-in in two layers: first the BrowserSignIns object alone, with times
 * passed in by hand, then the endpoints of the fixture's server. In the endpoint tests a page
 * token opened for an account buys one grant, and the grant's secrets come back encrypted to the
 * key sent with the request, either in the reply or by push. The code, secret and hash taken from
 * there are then exchanged for a refresh token. Page tokens and codes are used up along the way,
 * so a test that needs a second try has to open or add a new one.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "localkelo/accounts/BrowserSignIns.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/CharacterSet.h"
#include "platform/foundation/PercentEncoding.h"
#include "tests/localkelo/accounts/AccountsServerFixture.h"

namespace localkelo::testing {
namespace {

// Sent in the grant and, by default, in the exchange too; the exchange is refused when the two
// differ, as the OtherRedirect case shows.
constexpr const char* kRedirect = "kkvmdm://";

// Which account the sign-in page signs in, and its page tokens.

TEST(BrowserSignIns, SignsInQueuedAccountsFirstThenTheSeededInTurn) {
  BrowserSignIns signIns;
  const std::vector<std::string> seeded = {"1", "2"};
  signIns.queue("9");
  // One call empties the queue, and the seeded turn is not moved by it: the next call still starts
  // at "1", and after "2" it wraps round to "1" again.
  EXPECT_EQ(signIns.nextAccount(seeded), "9");
  EXPECT_EQ(signIns.nextAccount(seeded), "1");
  EXPECT_EQ(signIns.nextAccount(seeded), "2");
  EXPECT_EQ(signIns.nextAccount(seeded), "1");
  // With nothing queued and nothing seeded there is no account to choose, which is reported as an
  // empty optional.
  EXPECT_EQ(signIns.nextAccount({}), std::nullopt);
}

TEST(BrowserSignIns, APageTokenIsGoodForOneGrantBeforeItExpires) {
  BrowserSignIns signIns;
  const auto token = signIns.openPage("1", 0);
  EXPECT_EQ(signIns.takePage(token, 1), "1");
  EXPECT_EQ(signIns.takePage(token, 1), std::nullopt) << "used up";
  // A second token is needed here, since the first would be refused for having been used and would
  // say nothing about age.
  const auto late = signIns.openPage("1", 0);
  // The end of the lifetime is exclusive: a token opened at 0 is already dead when taken at
  // exactly the lifetime.
  EXPECT_EQ(signIns.takePage(late, BrowserSignIns::kPageTokenLifetimeMilliseconds), std::nullopt);
}

// The grant and the code exchange, over HTTPS as the app sends them.
class SignInEndpointsTest : public AccountsServerFixture {
 protected:
  // Escapes everything but letters and digits, so the '+', '/' and '=' that Base64 text can hold
  // survive in a query or form, where a bare '+' commonly reads as a space.
  static std::string escaped(const std::string& text) {
    return platform::PercentEncoding::encode(text, platform::CharacterSet::alphanumerics());
  }
  // Only the key is escaped; the page token and the constants go into the query as they stand.
  Reply grant(const std::string& pageToken, const std::string& key) {
    return send("POST", "/oauth/v2/token/access?client_id=" + std::string(kClientId) +
                            "&response_type=code&redirect_uri=" + kRedirect + "&token=" + kPushToken +
                            "&key=" + escaped(key) + "&access_token=" + pageToken + "&devname=Phone");
  }
  // The page token is opened at the clock's present time because its lifetime counts from the time
  // passed in. The key sent is the public half of deviceKey(), which is what lets decrypted() open
  // the answer.
  Reply grantForThisPhone() {
    return grant(service().signIns().openPage(kKuid, clock->nowMilliseconds()),
                 subjectPublicKeyInfo(*deviceKey().publicKey));
  }
  // Undoes the sealing in reverse order: Base64 text to bytes, then decryption with the device's
  // private key.
  static std::string decrypted(const nlohmann::json& sealed) {
    const auto bytes = platform::Base64::decode(sealed.get<std::string>()).value();
    return platform::stringFromData(deviceKey().privateKey->decrypt(bytes).value());
  }
  // Values go into the form body as given, so a caller that wants one escaped does it beforehand.
  Reply exchange(const std::string& code, const std::string& secret, const std::string& rtHash,
                 const std::string& redirect = kRedirect) {
    return send("POST", "/oauth/v2/token", {},
                "grant_type=authorization_code&client_id=" + std::string(kClientId) + "&client_secret=" +
                    secret + "&redirect_uri=" + redirect + "&rt_hash=" + rtHash + "&code=" + code);
  }
};

TEST_F(SignInEndpointsTest, TheGrantsSecretsOpenOnlyWithTheDevicesKeyAndBuyARefreshToken) {
  const auto reply = grantForThisPhone();
  ASSERT_EQ(reply.status, 200) << reply.body;
  ASSERT_TRUE(reply.json["gd_tok"].is_string());
  const auto& info = reply.json["push_info"];
  // The code and the client secret arrive sealed to the device's key, while the hash is read as
  // plain text. All three are needed for the exchange.
  const auto code = decrypted(info["gd_t"]);
  const auto secret = decrypted(info["gd_cs"]);
  const auto rtHash = info["gd_rh"].get<std::string>();

  const auto exchanged = exchange(code, escaped(secret), rtHash);
  ASSERT_EQ(exchanged.status, 200) << exchanged.body;
  const auto refreshToken = exchanged.json["refresh_token"].get<std::string>();
  // The secret opened from the grant is needed beyond the exchange: it is also the client_secret
  // that goes with the new refresh token.
  const auto refreshed =
      send("POST", "/oauth/v2/token", {},
           "grant_type=refresh_token&client_id=" + std::string(kClientId) + "&client_secret=" + secret +
               "&refresh_token=" + refreshToken + "&scope=a.READ");
  EXPECT_EQ(refreshed.status, 200) << refreshed.body;

  EXPECT_EQ(exchange(code, secret, rtHash).json.value("error", ""), "invalid_grant") << "a code is good once";
}

TEST_F(SignInEndpointsTest, AGrantNeedsAFreshPageTokenAndAnRSAKey) {
  const auto key = subjectPublicKeyInfo(*deviceKey().publicKey);
  const auto pageToken = service().signIns().openPage(kKuid, clock->nowMilliseconds());
  EXPECT_EQ(grant(pageToken, key).status, 200);
  // Same page token and same key as the grant just accepted, so the earlier use is what gets it
  // refused.
  const auto reused = grant(pageToken, key);
  EXPECT_EQ(reused.status, 400);
  EXPECT_EQ(reused.json["errors"][0]["code"], "Z142");

  // A new page token keeps the first check satisfied, so the refusal is about the key: well-formed
  // Base64 whose bytes are no key gives Z143.
  const auto badKey = grant(service().signIns().openPage(kKuid, clock->nowMilliseconds()),
                            platform::Base64::encode(std::string("not a key")));
  EXPECT_EQ(badKey.status, 400);
  EXPECT_EQ(badKey.json["errors"][0]["code"], "Z143");
  // A page token that was never opened gets the same code as a used one.
  EXPECT_EQ(grant("", key).json["errors"][0]["code"], "Z142");
}

// One exchange with a single value that differs from the stored grant, and the OAuth error it must
// get.
struct ExchangeCase {
  const char* name;
  std::string secret;
  std::string rtHash;
  std::string redirect;
  const char* error;
};

class CodeExchangeRefusalTest : public SignInEndpointsTest,
                                public ::testing::WithParamInterface<ExchangeCase> {};

TEST_P(CodeExchangeRefusalTest, RefusesAnythingButTheGrantsOwnValues) {
  // Stores the grant directly, without page token or encryption, so that the code, secret and hash
  // are known texts the cases can match or miss one at a time.
  service().signIns().addGrant("code-1", {kKuid, kClientId, "secret-1", "hash-1", kRedirect, "us"});
  const auto reply = exchange("code-1", GetParam().secret, GetParam().rtHash, GetParam().redirect);
  EXPECT_EQ(reply.status, 400);
  EXPECT_EQ(reply.json.value("error", ""), GetParam().error);
  EXPECT_FALSE(reply.json.contains("refresh_token"));
  // Now all values are right, yet the answer is invalid_grant. In WrongSecret the error thus
  // changes from invalid_client to invalid_grant, because the first try already spent the code.
  EXPECT_EQ(exchange("code-1", "secret-1", "hash-1").json.value("error", ""), "invalid_grant")
      << "a refused exchange uses the code up";
}

// A wrong secret is reported as a fault of the client; a wrong hash or redirect is reported as a
// fault of the grant.
INSTANTIATE_TEST_SUITE_P(
    Exchanges, CodeExchangeRefusalTest,
    ::testing::Values(ExchangeCase{"WrongSecret", "secret-2", "hash-1", kRedirect, "invalid_client"},
                      ExchangeCase{"WrongHash", "secret-1", "hash-2", kRedirect, "invalid_grant"},
                      ExchangeCase{"OtherRedirect", "secret-1", "hash-1", "kkv://", "invalid_grant"}),
    [](const auto& info) { return info.param.name; });

TEST_F(SignInEndpointsTest, WithSilentPushesTheSecretsGoToThePhoneByPush) {
  // Guards the list in case the delivery callback runs on a thread other than the test's.
  std::mutex mutex;
  std::vector<std::pair<std::string, std::string>> pushes;
  service().signIns().setSilentPush(true);
  service().signIns().setPushDelivery([&](const std::string& pushToken, const std::string& payload) {
    std::lock_guard lock(mutex);
    pushes.emplace_back(pushToken, payload);
  });
  const auto reply = grantForThisPhone();
  // The callback refers to the mutex and list of this function, so it is removed before they go
  // out of scope; the service outlives the test body.
  service().signIns().setPushDelivery(nullptr);
  EXPECT_EQ(reply.status, 200);
  EXPECT_FALSE(reply.json.contains("push_info"));

  std::lock_guard lock(mutex);
  ASSERT_EQ(pushes.size(), 1u);
  EXPECT_EQ(pushes[0].first, kPushToken);
  const auto payload = nlohmann::json::parse(pushes[0].second);
  EXPECT_EQ(payload["aps"], (nlohmann::json{{"category", "SIGNIN_PUSH"}, {"content-available", 1}}));
  // "rfid" is a JSON text inside the JSON payload and needs a second parse. It holds the same
  // three fields that "push_info" carries when silent pushes are off.
  const auto info = nlohmann::json::parse(payload["rfid"].get<std::string>());
  EXPECT_EQ(exchange(decrypted(info["gd_t"]), decrypted(info["gd_cs"]), info["gd_rh"]).status, 200);
}

TEST_F(SignInEndpointsTest, UserInfoDescribesTheTokensAccount) {
  const auto reply =
      send("POST", "/oauth/user/info", {{"Authorization", "Kelo-oauthtoken " + std::string(kAccessToken)}});
  // The whole object is compared, so an extra field fails the test as well. KUID comes back as a
  // number, though the stores name accounts by text.
  EXPECT_EQ(reply.json, (nlohmann::json{{"KUID", 1001},
                                        {"Email", "1001@kelo.test"},
                                        {"Display_Name", "asha"},
                                        {"First_Name", "Asha"},
                                        {"Last_Name", "Rao"}}));
  const auto refused = send("POST", "/oauth/user/info", {{"Authorization", "Kelo-oauthtoken at-x"}});
  EXPECT_EQ(refused.status, 401);
  EXPECT_EQ(refused.json["errors"][0]["code"], "Z221");
}

}  // namespace
}  // namespace localkelo::testing
