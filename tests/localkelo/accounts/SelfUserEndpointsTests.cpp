/*
 * Reads and changes the signed-in user's profile, passphrase and backup codes through signed
 * requests, then checks the service's accounts for what was kept. The server speaks two
 * vocabularies here: it answers a profile with long names such as displayName but takes updates
 * under short keys such as nN. Refused bodies are checked for leaving the stored state as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/crypto/Bcrypt.h"
#include "tests/localkelo/accounts/AccountsServerFixture.h"

namespace localkelo::testing {
namespace {

constexpr const char* kSelf = AccountsServerFixture::kSelfUserPath;

class SelfUserEndpointsTest : public AccountsServerFixture {};

TEST_F(SelfUserEndpointsTest, ProfileIsReadAsAListOfOne) {
  const auto reply = sendSigned("GET", std::string(kSelf) + "/profile");
  ASSERT_EQ(reply.status, 200);
  EXPECT_EQ(reply.json["resource_name"], "profile");
  EXPECT_EQ(reply.json["status_code"], 200);
  EXPECT_EQ(reply.json["profile"],
            nlohmann::json::parse(R"([{"firstName":"Asha","lastName":"Rao","displayName":"asha","gender":1,
                                       "timeZone":"Asia/Kolkata","language":"en","country":"IN"}])"));
}

TEST_F(SelfUserEndpointsTest, ProfileUpdateTakesTheShortKeys) {
  const auto reply =
      sendSigned("PUT", std::string(kSelf) + "/profile",
                 R"({"profile":{"fN":"Meera","nN":"mee","g":0,"c":"DE","l":"de","t":"Europe/Berlin"}})");
  ASSERT_EQ(reply.status, 200);
  // The last name stays "Rao" because the body has no key for it: an update changes the members it
  // names and keeps the others.
  const AccountProfile expected{"Meera", "Rao", "mee", 0, "DE", "de", "Europe/Berlin"};
  EXPECT_EQ(service().accounts().profile(kKuid), expected);
  EXPECT_EQ(reply.json["profile"][0]["displayName"], "mee");
}

TEST_F(SelfUserEndpointsTest, ProfileUpdateWithAMistypedValueChangesNothing) {
  const auto before = service().accounts().profile(kKuid);
  // The first body holds a good fN beside a g sent as text, so the whole profile has to be checked
  // before a member is applied; otherwise "Meera" would remain after the 400.
  for (const char* body : {R"({"profile":{"fN":"Meera","g":"0"}})", R"({"profile":"x"})", "not json"}) {
    const auto reply = sendSigned("PUT", std::string(kSelf) + "/profile", body);
    EXPECT_EQ(reply.status, 400) << body;
    EXPECT_EQ(reply.json["errors"][0]["code"], "Z120") << body;
  }
  EXPECT_EQ(service().accounts().profile(kKuid), before);
}

TEST_F(SelfUserEndpointsTest, PassphraseKeepsOnlyABcryptHash) {
  // The client does the hashing, and the server stores the hash it is sent.
  const auto hash = platform::crypto::Bcrypt::hash("open sesame", 4).value();
  const auto reply = sendSigned("POST", std::string(kSelf) + "/passphrase",
                                nlohmann::json{{"passphrase", {{"pass_phrase", hash}}}}.dump());
  ASSERT_EQ(reply.status, 201);
  EXPECT_EQ(reply.json["passphrase"]["passphrase_time"], clock->nowMilliseconds());
  const auto stored = service().accounts().passphrase(kKuid);
  ASSERT_TRUE(stored);
  EXPECT_TRUE(platform::crypto::Bcrypt::verify("open sesame", stored->hash));

  // These are the plain passphrase, a null, and a member outside its "passphrase" wrapper. Each
  // must be refused without replacing the hash stored above.
  for (const char* body : {R"({"passphrase":{"pass_phrase":"open sesame"}})",
                           R"({"passphrase":{"pass_phrase":null}})", R"({"pass_phrase":"$2b$04$x"})"}) {
    EXPECT_EQ(sendSigned("POST", std::string(kSelf) + "/passphrase", body).status, 400) << body;
  }
  EXPECT_EQ(service().accounts().passphrase(kKuid)->hash, hash);
}

TEST_F(SelfUserEndpointsTest, BackupCodesComeJoinedInTheFirstEntry) {
  AccountSeed account{"2002", "b@kelo.test", {}, {"a1", "b2", "c3"}, std::nullopt};
  service().accounts().add(account);
  // The token runs out 1,000 milliseconds after the fixture clock's present time.
  service().tokens().addAccessToken({"2002", "at-2002", clock->nowMilliseconds() + 1000, {}});
  // The phone signs for each account registered on it.
  service().registerDevice({"2002", "dt-2002", kPushToken, subjectPublicKeyInfo(*deviceKey().publicKey)});

  const auto reply = sendSigned("PUT", std::string(kSelf) + "/backupcodes", std::nullopt, "at-2002");
  ASSERT_EQ(reply.status, 200);
  EXPECT_EQ(reply.json["backupcodes"][0]["recoveryCode"], "a1:b2:c3");
}

TEST_F(SelfUserEndpointsTest, BackupCodesAreMadeUpOnceWhenNoneWereSeeded) {
  const auto first = sendSigned("PUT", std::string(kSelf) + "/backupcodes");
  const auto second = sendSigned("PUT", std::string(kSelf) + "/backupcodes");
  const std::string codes = first.json["backupcodes"][0].value("recoveryCode", "");
  // Nine colons separate ten codes. The second request must return the same ten, so they are
  // stored when first made up and not drawn again for each request.
  EXPECT_EQ(std::count(codes.begin(), codes.end(), ':'), 9);
  EXPECT_EQ(second.json["backupcodes"][0]["recoveryCode"], codes);
}

}  // namespace
}  // namespace localkelo::testing
