/*
 * Drives the account security endpoints through signed requests and compares each reply with the
 * state the service holds afterwards. The fixture starts from an account whose mode is already set
 * and whose primary device is another phone, so a test can tell a change from a leftover. Mode
 * updates, recovery numbers and password changes are each tried in accepted and refused forms, and
 * refused ones must leave the stored state alone. A recovery number goes through adding, verifying
 * with the texted code and deleting, and the tests take that code from the service itself.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <ostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/localkelo/accounts/AccountsServerFixture.h"

namespace localkelo::testing {
namespace {

const std::string kModeUpdatePath =
    std::string(AccountsServerFixture::kSelfUserPath) + "/device/dt-1001/modeupdate";
const std::string kNumbersPath = std::string(AccountsServerFixture::kSelfUserPath) + "/mfamobile";

class AccountSecurityEndpointsTest : public AccountsServerFixture {
 protected:
  // This starting state is what later checks lean on: RestrictOn expects mode 1, preference 0 and
  // bio type 2 to survive, and the refusal test expects the mode and preference unchanged. EXPECT
  // is used since the fatal ASSERT macros return from the function and cannot stand in a
  // constructor.
  AccountSecurityEndpointsTest() {
    // A second phone, primary before this one asks.
    service().registerDevice({kKuid, "dt-other", "push-other", subjectPublicKeyInfo(*otherKey().publicKey)});
    EXPECT_EQ(sendSigned("PUT", std::string(kSelfUserPath) + "/device/dt-other/primary").status, 200);
    service().deviceState().setSecurity(kKuid, {.mode = 1, .modePref = 0, .bioType = 2});
  }

  // Wraps the fields in the one outer member the endpoint takes, so a body with anything beside
  // that member has to be sent by hand.
  Reply updateMode(const nlohmann::json& update) {
    return sendSigned("PUT", kModeUpdatePath, nlohmann::json{{"modeupdate", update}}.dump());
  }

  // A number the phone's account adds, pending until its texted code comes back.
  struct PendingNumber {
    std::string encrypted;
    std::string digest;
  };
  // Returns both handles a later request needs: the encrypted form goes into the path and the
  // digest into the body. A failed add is reported here, but the test goes on with empty strings.
  PendingNumber addNumber(const std::string& mobile = "5550100", const std::string& countryCode = "IN") {
    auto added =
        sendSigned("POST", kNumbersPath,
                   nlohmann::json{{"mfamobile", {{"mobile", mobile}, {"countrycode", countryCode}}}}.dump());
    EXPECT_EQ(added.status, 201) << added.body;
    return {added.json["mfamobile"].value("encryptedMobile", ""), added.json["mfamobile"].value("digest", "")};
  }
  Reply verify(const PendingNumber& number, const std::string& code) {
    return sendSigned("PUT", kNumbersPath + "/" + number.encrypted,
                      nlohmann::json{{"mfamobile", {{"code", code}, {"digest", number.digest}}}}.dump());
  }
  // Reads the code now on record, so after a resend it must be called again. The number has to
  // exist, as the result of the lookup is dereferenced unchecked.
  std::string sentCode(const PendingNumber& number) {
    return service().recoveryNumbers().find(number.encrypted)->sentCode;
  }

  // An unknown token also gives false, so a false result alone does not show that the device is
  // registered.
  bool isPrimary(const std::string& deviceToken) {
    for (const auto& device : service().devices().devicesOf(kKuid))
      if (device.deviceToken == deviceToken) return device.isPrimary;
    return false;
  }
};

struct ModeForm {
  const char* name;
  nlohmann::json update;
  // What the service should hold after the update, including values the update leaves out. The
  // backup number flag is not compared.
  AccountSecurity expected;
  bool primaryAfter;
};

class ModeFormTest : public AccountSecurityEndpointsTest, public ::testing::WithParamInterface<ModeForm> {};

TEST_P(ModeFormTest, KeepsWhatTheLaunchSyncReports) {
  const auto reply = updateMode(GetParam().update);
  ASSERT_EQ(reply.status, 200) << reply.body;
  // The reply echoes the update as sent, so fields that were left out do not appear in it even
  // where the stored state has them.
  EXPECT_EQ(reply.json["modeupdate"], GetParam().update);
  const auto security = service().deviceState().security(kKuid);
  EXPECT_EQ(security.mode, GetParam().expected.mode);
  EXPECT_EQ(security.modePref, GetParam().expected.modePref);
  EXPECT_EQ(security.bioType, GetParam().expected.bioType);
  EXPECT_EQ(security.restrictSignin, GetParam().expected.restrictSignin);
  EXPECT_EQ(isPrimary(kDeviceToken), GetParam().primaryAfter);
}

// Turning the mode off with mode 0 alone also resets the preference to -1 and the bio type to 0,
// whereas restrict_signin alone keeps the other three. The primary moves only for make_primary
// given as the string "true"; in the other cases dt-other keeps it.
INSTANTIATE_TEST_SUITE_P(
    Forms, ModeFormTest,
    ::testing::Values(ModeForm{"Off", {{"mode", 0}}, {.mode = 0, .modePref = -1, .bioType = 0}, false},
                      ModeForm{"RestrictOn",
                               {{"restrict_signin", true}},
                               {.mode = 1, .modePref = 0, .bioType = 2, .restrictSignin = true},
                               false},
                      ModeForm{"Passwordless",
                               {{"mode", 2}, {"mode_pref", 1}, {"bio_type", 1}},
                               {.mode = 2, .modePref = 1, .bioType = 1},
                               false},
                      ModeForm{"MakePrimary",
                               {{"make_primary", "true"}, {"mode", 1}, {"mode_pref", 2}, {"bio_type", 0}},
                               {.mode = 1, .modePref = 2, .bioType = 0},
                               true},
                      ModeForm{"SecondaryWithUnknownPreference",
                               {{"make_primary", "false"}, {"mode", 0}, {"mode_pref", -1}, {"bio_type", 0}},
                               {.mode = 0, .modePref = -1, .bioType = 0},
                               false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccountSecurityEndpointsTest, TheFirstModeOfAnAccountMakesThePhoneThatSetItPrimary) {
  // Default security stands for an account with no mode yet, undoing the mode the fixture set. The
  // update that follows makes this phone primary without asking for it.
  service().deviceState().setSecurity(kKuid, {});
  ASSERT_EQ(updateMode({{"mode", 2}, {"mode_pref", 0}, {"bio_type", 2}}).status, 200);
  EXPECT_TRUE(isPrimary(kDeviceToken));
  EXPECT_FALSE(isPrimary("dt-other"));

  // A later change of mode leaves the primary where it is.
  ASSERT_EQ(sendSigned("PUT", std::string(kSelfUserPath) + "/device/dt-other/primary").status, 200);
  ASSERT_EQ(updateMode({{"mode", 1}, {"mode_pref", 2}, {"bio_type", 0}}).status, 200);
  EXPECT_FALSE(isPrimary(kDeviceToken));
}

TEST_F(AccountSecurityEndpointsTest, RefusesAModeUpdateOfAnotherShape) {
  // Each entry breaks one rule: a wrong JSON type, a mode of 1 without its companions, a value out
  // of range such as mode 3, a make_primary that is not the string "true" or "false", or two forms
  // mixed. Mode 0 is refused with preference 0, though the accepted form above pairs it with -1.
  for (const auto& update :
       {nlohmann::json{{"mode", "0"}}, nlohmann::json{{"mode", 1}},
        nlohmann::json{{"restrict_signin", "true"}}, nlohmann::json{{"restrict_signin", 1}},
        nlohmann::json{{"mode", 1}, {"mode_pref", "0"}, {"bio_type", 0}},
        nlohmann::json{{"mode", 0}, {"mode_pref", 0}, {"bio_type", 0}},
        nlohmann::json{{"mode", 3}, {"mode_pref", 0}, {"bio_type", 0}},
        nlohmann::json{{"mode", 1}, {"mode_pref", 3}, {"bio_type", 0}},
        nlohmann::json{{"make_primary", true}, {"mode", 1}, {"mode_pref", 0}, {"bio_type", 0}},
        nlohmann::json{{"make_primary", "yes"}, {"mode", 1}, {"mode_pref", 0}, {"bio_type", 0}},
        nlohmann::json{{"mode", 0}, {"restrict_signin", true}}}) {
    SCOPED_TRACE(update.dump());
    const auto reply = updateMode(update);
    EXPECT_EQ(reply.status, 400);
    EXPECT_EQ(reply.json["errors"][0]["code"], "Z140");
  }
  EXPECT_EQ(sendSigned("PUT", kModeUpdatePath, R"({"modeupdate":{"mode":0},"extra":1})").status, 400);
  // The fixture's values must still stand after all the refusals, which shows that no update was
  // applied in part, not even one whose mode was valid on its own.
  const auto security = service().deviceState().security(kKuid);
  EXPECT_EQ(security.mode, 1);
  EXPECT_EQ(security.modePref, 0);
  EXPECT_FALSE(security.restrictSignin);
  EXPECT_FALSE(isPrimary(kDeviceToken));
}

TEST_F(AccountSecurityEndpointsTest, ARecoveryNumberIsListedOnceItsTextedCodeComesBack) {
  const auto number = addNumber();
  EXPECT_EQ(sendSigned("GET", kNumbersPath).json["mfamobile"], nlohmann::json::array());

  const auto sent = sentCode(number);
  // The wrong guess is picked to differ from the real code, which could by chance be all zeros.
  // One wrong guess must not spoil the right code that follows.
  EXPECT_EQ(verify(number, sent == "000000" ? "111111" : "000000").status, 400);
  ASSERT_EQ(verify(number, sent).status, 200);

  const auto list = sendSigned("GET", kNumbersPath);
  EXPECT_EQ(list.json["mfamobile"], nlohmann::json::parse(R"([{"r_mobile":"5550100","e_mobile":")" +
                                                          number.encrypted + R"(","is_primary":true}])"));
  EXPECT_TRUE(service().deviceState().security(kKuid).hasBackupNumber);
  // A code works once: sending it again after the number is verified is refused.
  EXPECT_EQ(verify(number, sent).status, 400);
}

// A number the phone sends as bare digits of its country is listed as a person reads it, as the
// server's own numbers are; one that is no valid number of its country is listed as sent.
struct ListedNumber {
  const char* name;
  std::string mobile;
  std::string countryCode;
  std::string listed;
};

void PrintTo(const ListedNumber& number, std::ostream* out) { *out << number.name; }

class ListedNumberTest : public AccountSecurityEndpointsTest,
                         public ::testing::WithParamInterface<ListedNumber> {};

// Formatting belongs to the listing alone. For 2015550123 in US the list shows +1 201-555-0123,
// while the stored number stays 2015550123.
TEST_P(ListedNumberTest, IsListedAsAPersonReadsIt) {
  const auto number = addNumber(GetParam().mobile, GetParam().countryCode);
  ASSERT_EQ(verify(number, sentCode(number)).status, 200);

  const auto list = sendSigned("GET", kNumbersPath).json["mfamobile"];

  // Fatal, because indexing an empty constant JSON array below would be undefined behaviour.
  ASSERT_EQ(list.size(), 1u) << list;
  EXPECT_EQ(list[0].value("r_mobile", ""), GetParam().listed);
  EXPECT_EQ(service().recoveryNumbers().find(number.encrypted)->mobile, GetParam().mobile) << "kept as sent";
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, ListedNumberTest,
    ::testing::Values(ListedNumber{"UnitedStates", "2015550123", "US", "+1 201-555-0123"},
                      ListedNumber{"India", "9845000003", "IN", "+91 98450 00003"},
                      ListedNumber{"WrittenOutAlready", "+91 98450 00004", "IN", "+91 98450 00004"},
                      ListedNumber{"NotAValidNumber", "5550100", "IN", "5550100"}),
    [](const auto& info) { return std::string(info.param.name); });

// A texted code is good for a few minutes and a few wrong guesses; a resend starts both afresh.
struct CodeGuessing {
  const char* name;
  int wrongCodes;
  std::chrono::minutes later;
  bool rightCodeVerifies;
};

void PrintTo(const CodeGuessing& guessing, std::ostream* out) { *out << guessing.name; }

class CodeGuessingTest : public AccountSecurityEndpointsTest, public ::testing::WithParamInterface<CodeGuessing> {};

// Spends the wrong guesses first, then lets time pass, then tries the right code. Wrong codes and
// a dead right code both answer 400, so the verified flag in the store is checked as well.
TEST_P(CodeGuessingTest, TheTextedCodeVerifiesOnlyWhileFreshAndUnguessed) {
  const auto number = addNumber();
  const auto sent = sentCode(number);
  const std::string wrong = sent == "0000000" ? "1111111" : "0000000";
  for (int guess = 0; guess < GetParam().wrongCodes; ++guess) EXPECT_EQ(verify(number, wrong).status, 400);
  clock->advance(GetParam().later);
  // The phone's token is refreshed meanwhile; only the code may have aged.
  service().tokens().addAccessToken({kKuid, kAccessToken, clock->nowMilliseconds() + 3'600'000, {}});

  const auto answer = verify(number, sent);
  EXPECT_EQ(answer.status, GetParam().rightCodeVerifies ? 200 : 400) << answer.body;
  EXPECT_EQ(service().recoveryNumbers().find(number.encrypted)->verified, GetParam().rightCodeVerifies);
  // Only a code that has died goes on to the resend, which must revive the same pending number.
  if (GetParam().rightCodeVerifies) return;

  // The digest marks this as a resend: it answers 200 where a new number answers 201. The
  // encrypted form stays valid, so the old handle still finds the new code.
  const auto resent = sendSigned("POST", kNumbersPath,
                                 nlohmann::json{{"mfamobile",
                                                 {{"mobile", "5550100"}, {"countrycode", "IN"}, {"digest", number.digest}}}}
                                     .dump());
  ASSERT_EQ(resent.status, 200) << resent.body;
  EXPECT_EQ(verify(number, sentCode(number)).status, 200) << "the new code verifies";
}

// The cases close in on both limits: one guess below the maximum still verifies and the maximum
// itself does not, while 9 minutes is fresh and 11 is too late.
INSTANTIATE_TEST_SUITE_P(
    Guesses, CodeGuessingTest,
    ::testing::Values(CodeGuessing{"AfterAFewTypos", RecoveryNumbers::kMaxWrongCodes - 1, std::chrono::minutes(9), true},
                      CodeGuessing{"AfterTooManyWrongCodes", RecoveryNumbers::kMaxWrongCodes, std::chrono::minutes(0), false},
                      CodeGuessing{"HoursAfterDozensOfWrongCodes", 30, std::chrono::hours(9), false},
                      CodeGuessing{"OnceExpired", 0, std::chrono::minutes(11), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccountSecurityEndpointsTest, TextMessagesGoToTheListenerAndAreServedOnlyWhereAsked) {
  // The listener captures these two by reference and may run on a server thread, so each access to
  // the list takes the lock.
  std::mutex mutex;
  std::vector<std::string> heard;
  service().onTextSent([&](const TextMessage& text) {
    std::lock_guard lock(mutex);
    heard.push_back(text.number + ": " + text.text);
  });
  addNumber();
  const auto code = service().recoveryNumbers().outbox().back().text;
  {
    std::lock_guard lock(mutex);
    EXPECT_EQ(heard, std::vector<std::string>{"5550100: " + code});
  }
  EXPECT_EQ(send("GET", "/texts").status, 404) << "a stranger cannot read the codes";

  // Serving the texts is off until this call, which is why the same request got a 404 just before.
  service().serveTexts();
  const auto texts = send("GET", "/texts");
  ASSERT_EQ(texts.status, 200);
  EXPECT_EQ(texts.json["texts"], nlohmann::json::parse(R"([{"number":"5550100","text":")" + code + R"("}])"));
  // Drops the listener before the mutex and list it refers to go out of scope.
  service().onTextSent({});
}

TEST_F(AccountSecurityEndpointsTest, AResendUnderTheDigestTextsANewCode) {
  const auto added =
      sendSigned("POST", kNumbersPath, R"({"mfamobile":{"mobile":"5550100","countrycode":"IN"}})");
  const auto encrypted = added.json["mfamobile"]["encryptedMobile"].get<std::string>();
  const auto digest = added.json["mfamobile"]["digest"].get<std::string>();
  const auto resent = sendSigned(
      "POST", kNumbersPath,
      nlohmann::json{{"mfamobile", {{"mobile", "5550100"}, {"countrycode", "IN"}, {"digest", digest}}}}
          .dump());
  ASSERT_EQ(resent.status, 200) << resent.body;
  EXPECT_EQ(resent.json["mfamobile"]["encryptedMobile"], encrypted);
  // A digest that matches no number is refused rather than taken as a request to add one.
  EXPECT_EQ(sendSigned("POST", kNumbersPath,
                       R"({"mfamobile":{"mobile":"5550100","countrycode":"IN","digest":"unknown"}})")
                .status,
            400);
}

TEST_F(AccountSecurityEndpointsTest, AVerifiedNumberIsDeletedWithTheOverride) {
  // Stored directly as already verified, with 4242 as its code, which skips the texting and raises
  // the backup number flag at once.
  service().addRecoveryNumber({kKuid, "5550100", "IN", "enc-1", "dg", "4242", true});
  ASSERT_TRUE(service().deviceState().security(kKuid).hasBackupNumber);
  const auto signature = sign(kDeviceToken, kPushToken, *deviceKey().privateKey);
  const std::map<std::string, std::string> headers{{"K-Authorization", signature.header},
                                                   {"Authorization", "Kelo-oauthtoken at-1001"}};
  EXPECT_EQ(send("POST", kNumbersPath + "/enc-1?" + signature.query, headers).status, 405);

  // The header and the query come from one signature and must be replaced together. The copied
  // headers would otherwise pair the old header with the new query.
  const auto again = sign(kDeviceToken, kPushToken, *deviceKey().privateKey);
  auto deleting = headers;
  deleting["K-Authorization"] = again.header;
  deleting["X-HTTP-Method-Override"] = "DELETE";
  ASSERT_EQ(send("POST", kNumbersPath + "/enc-1?" + again.query, deleting).status, 200);
  EXPECT_FALSE(service().recoveryNumbers().find("enc-1"));
  EXPECT_FALSE(service().deviceState().security(kKuid).hasBackupNumber);
}

TEST_F(AccountSecurityEndpointsTest, ANumberIsDeletedUnderItsPercentEncodedSegment) {
  service().addRecoveryNumber({kKuid, "5550100", "IN", "e+n/c=", "dg", "4242", true});
  const auto signature = sign(kDeviceToken, kPushToken, *deviceKey().privateKey);
  const std::map<std::string, std::string> headers{{"K-Authorization", signature.header},
                                                   {"Authorization", "Kelo-oauthtoken at-1001"},
                                                   {"X-HTTP-Method-Override", "DELETE"}};
  // The slash within the identifier must travel as %2F, or it would split the path into another
  // segment. The server has to decode the segment before its lookup to find e+n/c=.
  ASSERT_EQ(send("POST", kNumbersPath + "/e%2Bn%2Fc%3D?" + signature.query, headers).status, 200);
  EXPECT_FALSE(service().recoveryNumbers().find("e+n/c="));
}

TEST_F(AccountSecurityEndpointsTest, RefusesARecoveryNumberBodyOfAnotherShape) {
  service().addRecoveryNumber({kKuid, "5550100", "IN", "enc-1", "dg", "4242", false});
  // In order: a mobile that is a number, a missing country code, an empty mobile, and a digest
  // that is a number.
  for (const auto* body :
       {R"({"mfamobile":{"mobile":5550100,"countrycode":"IN"}})", R"({"mfamobile":{"mobile":"5550100"}})",
        R"({"mfamobile":{"mobile":"","countrycode":"IN"}})",
        R"({"mfamobile":{"mobile":"5550100","countrycode":"IN","digest":7}})"}) {
    SCOPED_TRACE(body);
    EXPECT_EQ(sendSigned("POST", kNumbersPath, body).status, 400);
  }
  EXPECT_EQ(sendSigned("PUT", kNumbersPath + "/enc-1", R"({"mfamobile":{"code":4242,"digest":"dg"}})").status,
            400);
  EXPECT_EQ(sendSigned("PUT", kNumbersPath + "/enc-1", R"({"mfamobile":{"code":"4242"}})").status, 400);
  EXPECT_FALSE(service().recoveryNumbers().find("enc-1")->verified);
  // Another account's number is not this one's to verify.
  service().addRecoveryNumber({"2002", "5550199", "IN", "enc-2", "dg", "4242", false});
  EXPECT_EQ(
      sendSigned("PUT", kNumbersPath + "/enc-2", R"({"mfamobile":{"code":"4242","digest":"dg"}})").status,
      400);
  EXPECT_FALSE(service().recoveryNumbers().find("enc-2")->verified);
}

TEST_F(AccountSecurityEndpointsTest, APasswordChangeWantsTheCurrentPasswordAndKeepsWhichSessionsEnd) {
  service().accounts().setPassword(kKuid, "old-secret");
  const auto change = [&](const nlohmann::json& fields) {
    return sendSigned("PUT", std::string(AccountsServerFixture::kSelfUserPath) + "/resetpassword",
                      nlohmann::json{{"resetpassword", fields}}.dump());
  };
  // The refusals are a wrong current password, a boolean where the string "true" is wanted, a
  // missing rAS and an empty new password. The last three give the right current password, so
  // their shape alone must stop them.
  EXPECT_EQ(change({{"oldP", "wrong"}, {"newP", "new-secret"}, {"rWS", "true"}, {"rAS", "false"}}).status,
            400);
  EXPECT_EQ(change({{"oldP", "old-secret"}, {"newP", "new-secret"}, {"rWS", true}, {"rAS", "false"}}).status,
            400);
  EXPECT_EQ(change({{"oldP", "old-secret"}, {"newP", "new-secret"}, {"rWS", "true"}}).status, 400);
  EXPECT_EQ(change({{"oldP", "old-secret"}, {"newP", ""}, {"rWS", "true"}, {"rAS", "false"}}).status, 400);
  // Checked before the good change, so that neither a new password nor a record of a change can
  // have slipped in from the refused ones.
  EXPECT_EQ(service().accounts().password(kKuid), "old-secret");
  EXPECT_FALSE(service().accounts().lastPasswordChange(kKuid));

  const auto reply =
      change({{"oldP", "old-secret"}, {"newP", "new-secret"}, {"rWS", "true"}, {"rAS", "false"}});
  ASSERT_EQ(reply.status, 200) << reply.body;
  EXPECT_EQ(service().accounts().password(kKuid), "new-secret");
  const auto recorded = service().accounts().lastPasswordChange(kKuid);
  // The flags are sent with opposite values, so a mix-up shows: rWS "true" must set
  // removeWebSessions, and rAS "false" must leave removeAppSessions unset.
  ASSERT_TRUE(recorded);
  EXPECT_TRUE(recorded->removeWebSessions);
  EXPECT_FALSE(recorded->removeAppSessions);
}

}  // namespace
}  // namespace localkelo::testing
