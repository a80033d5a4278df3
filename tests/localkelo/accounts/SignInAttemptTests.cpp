/*
 * Follows a sign-in attempt from the page that starts it to the phone or typed code that settles
 * it. Starting one posts to /signin/attempt, which pushes a message to the account's phones for
 * some roads and returns a text for others. The phone answers with a signed pushstatus, or a code
 * is typed on the page, and the attempt's status goes from empty to a value once. The last tests
 * add phones that live elsewhere and accounts whose set-up is unfinished. Pushes are caught by the
 * test class instead of being delivered.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "app/otp/OTPGenerator.h"
#include "localkelo/accounts/PhoneElsewhereEndpoint.h"
#include "localkelo/accounts/UnfinishedSetupEndpoint.h"
#include "localkelo/accounts/SignInAttempts.h"
#include "tests/localkelo/accounts/AccountsServerFixture.h"

namespace localkelo::testing {
namespace {

constexpr const char* kPushStatusPath = "/api/v1/account/self/user/self/device/dt-1001/pushstatus";
// "12345678901234567890" in Base32.
constexpr const char* kSecret = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ";

// Puts itself in place of the push delivery, so a test can start an attempt, see what would have
// reached a phone, and answer as that phone. A payload that is not JSON makes the parse throw.
class SignInAttemptTest : public AccountsServerFixture {
 protected:
  SignInAttemptTest() {
    service().signIns().setPushDelivery([this](const std::string& pushToken, const std::string& payload) {
      std::lock_guard lock(mutex_);
      pushes_.emplace_back(pushToken, nlohmann::json::parse(payload));
    });
  }

  Reply start(const nlohmann::json& attempt) { return send("POST", "/signin/attempt", {}, attempt.dump()); }
  Reply answer(const nlohmann::json& pushstatus) {
    return sendSigned("PUT", kPushStatusPath, nlohmann::json{{"pushstatus", pushstatus}}.dump());
  }
  // Returns a copy, so call it again after each step to see the new state. The attempt must have
  // been started, since the result of find is used unchecked.
  SignInAttempt attempt(const std::string& tokenId) { return *service().attempts().find(tokenId); }
  // Copies under the lock, so the caller can look through the list while further pushes are added.
  std::vector<std::pair<std::string, nlohmann::json>> pushes() {
    std::lock_guard lock(mutex_);
    return pushes_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::pair<std::string, nlohmann::json>> pushes_;
};

TEST_F(SignInAttemptTest, APushAttemptGoesToEachPhoneOfTheAccount) {
  const auto reply = start({{"kuid", kKuid}, {"road", "push"}, {"token_id", "t-1"}, {"city", "new york"},
                            {"browser", "Chrome"}, {"os", "macOS"}});
  ASSERT_EQ(reply.status, 200) << reply.body;
  EXPECT_EQ(reply.json["token_id"], "t-1");
  EXPECT_FALSE(reply.json.contains("text"));
  const auto sent = pushes();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].first, kPushToken);
  EXPECT_EQ(sent[0].second["aps"]["category"], "SIGNIN_PUSH");
  EXPECT_TRUE(sent[0].second["aps"].contains("alert"));
  // Values are escaped beyond what a URL needs: the hyphen of t-1 becomes %2D, dots become %2E,
  // and a space becomes %20 and not a plus sign.
  EXPECT_EQ(sent[0].second["rfid"],
            "tokenid=t%2D1&kuid=1001&url=https%3A%2F%2Faccounts%2Ekelo%2Etest&city=new%20york&browser=Chrome&os=macOS");
}

TEST_F(SignInAttemptTest, OtherOptionsAndLinksAnswerTheTextThePageShows) {
  // The three roads differ in whether a push goes out and whether the page gets a text. For "link"
  // nothing is pushed, so its rfidStart is not read.
  struct Case {
    const char* road;
    bool pushed;
    bool text;
    const char* rfidStart;
  };
  for (const auto& road : {Case{"qr", true, true, "type=0&category=1&kuid=1001"},
                           Case{"totp", true, false, "type=0&category=2&kuid=1001"},
                           Case{"link", false, true, ""}}) {
    SCOPED_TRACE(road.road);
    // The caught pushes pile up over the rounds, so each round compares with the count taken
    // before it.
    const auto before = pushes().size();
    const auto reply = start({{"kuid", kKuid}, {"road", road.road}, {"token_id", std::string("t-") + road.road}});
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(reply.json.contains("text"), road.text);
    if (road.text) {
      // The text leaves its values unescaped, unlike the rfid; for "qr" it begins with code=t-qr.
      EXPECT_EQ(reply.json["text"], std::string("code=t-") + road.road + "&url=https://accounts.kelo.test&kuid=1001");
    }
    ASSERT_EQ(pushes().size(), before + (road.pushed ? 1 : 0));
    if (road.pushed) {
      EXPECT_TRUE(pushes().back().second["rfid"].get<std::string>().starts_with(road.rfidStart));
    }
  }
}

TEST_F(SignInAttemptTest, StartingNeedsAKnownAccountAndRoad) {
  EXPECT_EQ(start({{"kuid", "9999"}, {"road", "push"}}).status, 404);
  EXPECT_EQ(start({{"kuid", kKuid}, {"road", "fax"}}).status, 400);
  // Another service's attempt is refused here for want of what its entry needs: the test further
  // down sends a label, secret and digits as well and gets 200.
  EXPECT_EQ(start({{"kuid", kKuid}, {"road", "service"}, {"app", "Mail"}}).status, 400);
  EXPECT_EQ(start({{"kuid", kKuid}, {"city", 7}}).status, 400);
  EXPECT_TRUE(pushes().empty());
}

TEST_F(SignInAttemptTest, ThePhoneAnswersOnceWithExactValueTypes) {
  ASSERT_EQ(start({{"kuid", kKuid}, {"token_id", "t-1"}}).status, 200);
  // Each of these is refused and leaves the attempt pending.
  for (const auto& wrong : {nlohmann::json{{"status", "1"}, {"token_id", "t-1"}, {"mode_pref", 0}},
                            nlohmann::json{{"status", 1}, {"token_id", "t-1"}, {"mode_pref", false}},
                            nlohmann::json{{"status", 1}, {"token_id", "t-1"}},
                            nlohmann::json{{"status", 1}, {"token_id", "t-1"}, {"mode_pref", 0}, {"x", 1}},
                            nlohmann::json{{"status", 2}, {"token_id", "t-1"}, {"mode_pref", 0}}}) {
    SCOPED_TRACE(wrong.dump());
    EXPECT_EQ(answer(wrong).status, 400);
    EXPECT_FALSE(attempt("t-1").status);
  }
  const auto approved = answer({{"status", 1}, {"token_id", "t-1"}, {"mode_pref", 0}});
  ASSERT_EQ(approved.status, 200) << approved.body;
  EXPECT_EQ(attempt("t-1").status, 1);
  EXPECT_EQ(attempt("t-1").modePref, 0);
  EXPECT_EQ(attempt("t-1").answeringDevice, kDeviceToken);

  // The second answer says 0 where the first said 1, so the status staying 1 shows that the first
  // decision stands.
  const auto again = answer({{"status", 0}, {"token_id", "t-1"}, {"mode_pref", 0}});
  EXPECT_EQ(again.status, 400);
  EXPECT_EQ(again.json["errors"][0]["message"], "This sign-in request has already been answered");
  // Its own code: a phone clears the notifications of a request decided already.
  EXPECT_EQ(again.json["errors"][0]["code"], "Z156");
  EXPECT_EQ(attempt("t-1").status, 1);
}

TEST_F(SignInAttemptTest, AnExpiredOrForeignAttemptIsRefused) {
  ASSERT_EQ(start({{"kuid", kKuid}, {"token_id", "t-old"}}).status, 200);
  seedAccount("2002", "at-2002");
  ASSERT_EQ(start({{"kuid", "2002"}, {"token_id", "t-2002"}}).status, 200);
  // Moves the clock by exactly one lifetime, so an attempt counts as expired at that age and not
  // only after it.
  clock->advance(std::chrono::milliseconds(SignInAttempts::kLifetimeMilliseconds));
  const auto expired = answer({{"status", 1}, {"token_id", "t-old"}, {"mode_pref", 0}});
  EXPECT_EQ(expired.json["errors"][0]["message"], "This sign-in request has expired");
  EXPECT_EQ(expired.json["errors"][0]["code"], "Z151");
  // This attempt is just as old, yet the answer is not that it has expired: whose attempt it is
  // gets decided first, and the phone learns nothing about another account's request.
  const auto foreign = answer({{"status", 1}, {"token_id", "t-2002"}, {"mode_pref", 0}});
  EXPECT_EQ(foreign.json["errors"][0]["message"], "No such sign-in request");
  EXPECT_FALSE(attempt("t-2002").status);
}

TEST_F(SignInAttemptTest, AnotherServicesAttemptTakesItsEntrysCurrentCode) {
  ASSERT_EQ(start({{"kuid", kKuid}, {"road", "service"}, {"token_id", "t-s"}, {"app", "Mail"}, {"label", "a@b.c"},
                   {"secret", kSecret}, {"digits", 8}})
                .status,
            200);
  EXPECT_TRUE(pushes().back().second["rfid"].get<std::string>().ends_with("&app=Mail&label=a%40b%2Ec"));
  // For this road a plain approval is not enough; the phone has to prove itself with the entry's
  // code.
  EXPECT_EQ(answer({{"status", 1}, {"token_id", "t-s"}, {"mode_pref", 0}}).status, 400);
  EXPECT_EQ(answer({{"totp_code", "00000000"}, {"token_id", "t-s"}}).status, 400);
  // The settings must match the attempt: it was started with 8 digits, and a code of another
  // length would not be the entry's.
  const auto code = keyvant::OTPGenerator::totpNow(kSecret, {"SHA1", 8, 30});
  ASSERT_TRUE(code);
  const auto accepted = answer({{"totp_code", *code}, {"token_id", "t-s"}});
  ASSERT_EQ(accepted.status, 200) << accepted.body;
  EXPECT_EQ(attempt("t-s").status, 1);
  EXPECT_EQ(attempt("t-s").totpCode, *code);
}

TEST_F(SignInAttemptTest, ACodeTypedOnThePageAnswersATOTPAttempt) {
  ASSERT_EQ(start({{"kuid", kKuid}, {"road", "totp"}, {"token_id", "t-t"}}).status, 200);
  // The phone cannot answer it: the code is typed on the page.
  EXPECT_EQ(answer({{"status", 1}, {"token_id", "t-t"}, {"mode_pref", 0}}).status, 400);
  EXPECT_EQ(send("POST", "/signin/attempt/code", {}, R"({"token_id":"t-t","code":"000000"})").status, 400);
  // The code comes from the secret kept with the registered phone, as this attempt was given none
  // of its own.
  const auto code = keyvant::OTPGenerator::totpNow(service().devices().find(kDeviceToken)->totpSecret);
  const auto accepted =
      send("POST", "/signin/attempt/code", {}, nlohmann::json{{"token_id", "t-t"}, {"code", *code}}.dump());
  ASSERT_EQ(accepted.status, 200) << accepted.body;
  EXPECT_EQ(accepted.json["state"], "approved");
  // The approval came from the page, so no device is recorded as having answered.
  EXPECT_FALSE(attempt("t-t").answeringDevice);
  const auto read = send("GET", "/signin/attempt?token_id=t-t");
  EXPECT_EQ(read.json["status"], 1);
}

// Each device of an account has a TOTP secret of its own, which goes with the device: a code typed
// on the page is taken from a device the account still has, and from no other.
TEST_F(SignInAttemptTest, ACodeOnThePageIsTakenFromADeviceTheAccountStillHas) {
  service().registerDevice({kKuid, "dt-second", "push-second", subjectPublicKeyInfo(*otherKey().publicKey)});
  service().registerDevice(
      {kKuid, "dt-removed", "push-removed", subjectPublicKeyInfo(*otherKey().publicKey)});
  seedAccount("2002", "at-2002");
  service().registerDevice({"2002", "dt-2002", "push-2002", subjectPublicKeyInfo(*otherKey().publicKey)});
  const auto secretOf = [this](const char* deviceToken) {
    return service().devices().find(deviceToken)->totpSecret;
  };
  // Has to be read before the removal: afterwards the lookup finds no device, and secretOf uses
  // its result unchecked.
  const std::string removedSecret = secretOf("dt-removed");
  // This phone removes the other one in its devices.
  const auto signature = sign(kDeviceToken, kPushToken, *deviceKey().privateKey);
  ASSERT_EQ(send("POST", std::string(kSelfUserPath) + "/device/dt-removed?" + signature.query,
                 {{"K-Authorization", signature.header},
                  {"Authorization", std::string("Kelo-oauthtoken ") + kAccessToken},
                  {"X-HTTP-Method-Override", "DELETE"}})
                .status,
            200);
  // If both phones shared a secret, the rows below could not tell whose code was accepted.
  EXPECT_NE(secretOf(kDeviceToken), secretOf("dt-second"));

  struct Case {
    const char* whose;
    std::string secret;
    bool taken;
  };
  const Case cases[] = {{"this phone's", secretOf(kDeviceToken), true},
                        {"the account's other phone's", secretOf("dt-second"), true},
                        {"a removed phone's", removedSecret, false},
                        {"another account's phone's", secretOf("dt-2002"), false}};
  int started = 0;
  for (const auto& each : cases) {
    SCOPED_TRACE(each.whose);
    // Each round needs a new attempt, t-code-1 to t-code-4, because one that is approved cannot be
    // answered again.
    const auto tokenId = "t-code-" + std::to_string(++started);
    // No push is asked for, as the code alone settles these attempts.
    ASSERT_EQ(start({{"kuid", kKuid}, {"road", "totp"}, {"token_id", tokenId}, {"push", false}}).status, 200);
    const auto code = keyvant::OTPGenerator::totpNow(each.secret);
    ASSERT_TRUE(code);
    const auto typed = send("POST", "/signin/attempt/code", {},
                            nlohmann::json{{"token_id", tokenId}, {"code", *code}}.dump());
    EXPECT_EQ(typed.status, each.taken ? 200 : 400) << typed.body;
    // A refused code leaves the status empty, so the attempt is not turned into a denial.
    EXPECT_EQ(attempt(tokenId).status, each.taken ? std::optional<std::int64_t>(1) : std::nullopt);
  }
}

TEST_F(SignInAttemptTest, APhoneElsewhereIsPrimaryOnlyWithoutAnotherDeviceAndGetsNoPushHere) {
  const auto second = send("POST", PhoneElsewhereEndpoint::kPath, {}, R"({"kuid":"1001"})");
  ASSERT_EQ(second.status, 200) << second.body;
  const auto elsewhere = service().devices().find(second.json.value("device_token", ""));
  ASSERT_TRUE(elsewhere);
  EXPECT_FALSE(elsewhere->isPrimary) << "the fixture's phone came first";
  EXPECT_EQ(elsewhere->description.deviceName, PhoneElsewhereEndpoint::kDeviceName);
  // The request did not ask for passwordless, so the account's mode stays 0.
  EXPECT_EQ(service().deviceState().security(kKuid).mode, 0);

  seedAccount("2002", "at-2002");
  auto security = service().deviceState().security("2002");
  // Starting from mode 1 and a bioType of 2 shows what passwordless touches: the mode becomes 2
  // and the bioType stays.
  security.mode = 1;
  security.bioType = 2;
  service().deviceState().setSecurity("2002", security);
  const auto first = send("POST", PhoneElsewhereEndpoint::kPath, {}, R"({"kuid":"2002","passwordless":true})");
  ASSERT_EQ(first.status, 200) << first.body;
  const auto devices = service().devices().devicesOf("2002");
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_TRUE(devices[0].isPrimary);
  EXPECT_EQ(service().deviceState().security("2002").mode, 2);
  EXPECT_EQ(service().deviceState().security("2002").bioType, 2);

  // Only the fixture's phone is here to receive an attempt's pushes.
  ASSERT_EQ(start({{"kuid", kKuid}, {"road", "push"}, {"token_id", "t-e1"}}).status, 200);
  ASSERT_EQ(start({{"kuid", "2002"}, {"road", "push"}, {"token_id", "t-e2"}}).status, 200);
  const auto sent = pushes();
  // Two attempts were pushed for three registered phones, yet one push arrives: both phones
  // elsewhere are left out.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].first, kPushToken);
}

TEST_F(SignInAttemptTest, APhoneElsewhereNeedsAKnownAccount) {
  // Types are taken strictly: a kuid sent as a number or passwordless sent as "yes" gives 400,
  // while a well-formed kuid that no account has gives 404.
  const struct {
    const char* body;
    int status;
  } cases[] = {
      {"[]", 400},
      {"{}", 400},
      {R"({"kuid":1001})", 400},
      {R"({"kuid":"1001","passwordless":"yes"})", 400},
      {R"({"kuid":"9999"})", 404},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.body);
    EXPECT_EQ(send("POST", PhoneElsewhereEndpoint::kPath, {}, each.body).status, each.status);
  }
  // A count of 1 is the fixture's phone alone, so none of the refused bodies registered another.
  EXPECT_EQ(service().devices().devicesOf(kKuid).size(), 1u);
  EXPECT_EQ(service().deviceState().security(kKuid).mode, 0);
}

// The account's set-up left unfinished shows in the launch sync's security until a phone sends its
// role; a body without a known account changes nothing.
TEST_F(SignInAttemptTest, AnUnfinishedSetUpIsKeptForAKnownAccountOnly) {
  const struct {
    const char* body;
    int status;
  } refused[] = {
      {"[]", 400},
      {"{}", 400},
      {R"({"kuid":1001})", 400},
      {R"({"kuid":"9999"})", 404},
  };
  for (const auto& each : refused) {
    SCOPED_TRACE(each.body);
    EXPECT_EQ(send("POST", UnfinishedSetupEndpoint::kPath, {}, each.body).status, each.status);
  }
  // The flag is true before a valid request comes, so the false further down can be put down to
  // that request.
  EXPECT_TRUE(service().deviceState().security(kKuid).setupCompleted);

  auto security = service().deviceState().security(kKuid);
  security.mode = 1;
  // Gives modePref a value that can be recognised afterwards: the endpoint must clear
  // setupCompleted and leave this 0 in place.
  security.modePref = 0;
  service().deviceState().setSecurity(kKuid, security);
  const auto left = send("POST", UnfinishedSetupEndpoint::kPath, {}, R"({"kuid":"1001"})");
  ASSERT_EQ(left.status, 200) << left.body;
  EXPECT_FALSE(service().deviceState().security(kKuid).setupCompleted);
  EXPECT_EQ(service().deviceState().security(kKuid).modePref, 0);
}

}  // namespace
}  // namespace localkelo::testing
