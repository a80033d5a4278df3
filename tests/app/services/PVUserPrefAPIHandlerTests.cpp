/*
 * Drives the shared PVUserPrefAPIHandler against the local server and checks both what the caller
 * gets back and what went over the wire. A test usually signs accounts in through the fixture,
 * starts a call with a probe's callback, waits on the probe, then reads slot 0 for the result and
 * slot 1 for the error. Account 1001 holds dt-1001 and at-1001, and 2002 holds dt-2002 and
 * at-2002, so a recorded request shows whose device token and access token it carried. Passing
 * false as signIn's second argument leaves the earlier account current, which the tests with two
 * accounts depend on.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/MultiUserUtil/PVProfile.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVUserPrefAPIHandler.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "platform/crypto/Bcrypt.h"
#include "tests/app/services/CompletionProbe.h"
#include "tests/app/services/ServicesFixture.h"

namespace servicestest {
namespace {

using keyvant::PVUserPrefAPIHandler;
using ::testing::ElementsAre;
using ::testing::StartsWith;

using ReplyProbe = CompletionProbe<std::optional<nlohmann::json>, std::optional<platform::Error>, std::string>;
using CodesProbe =
    CompletionProbe<std::optional<std::vector<std::string>>, std::optional<platform::Error>, std::string>;
using ProfileProbe = CompletionProbe<std::shared_ptr<keyvant::PVProfile>, std::optional<platform::Error>, std::string>;
using keyvant::ChangesUnderWay;

// The prefix is the same whichever account is meant, so tests tell accounts apart by the device
// token and the Authorization header.
const std::string kSelfPath = "/api/v1/account/self/user/self";

class UserPrefTest : public ServicesFixture {
 protected:
  static PVUserPrefAPIHandler& handler() { return *PVUserPrefAPIHandler::shared(); }

  // The server answers `path` with this body instead of its own.
  void answer(const std::string& method, const std::string& path, const std::string& body) {
    // The body is captured by value because the handler runs when a request arrives, after this
    // function has returned. Registering a path again has to replace the earlier answer: codesFor
    // does so several times within one test.
    kelo.accounts().handle(method, path, [body](const localkelo::RecordedRequest&) {
      localkelo::Response response;
      response.body = body;
      return response;
    });
  }

  // Drops only the item that marks the current account. The records of the signed-in accounts
  // stay, so a call that names an account by id can still find its tokens.
  void forgetCurrentAccount() {
    keyvant::KVKeyChainWrapper::removeItemForKey("KKeyvant_U0", kConfiguration.bundleService(),
                                                 kConfiguration.appGroup());
  }

  std::vector<std::string> codesFor(const std::string& body) {
    answer("PUT", kSelfPath + "/backupcodes", body);
    CodesProbe probe;
    handler().fetchBackupCodesFromServer(*change(ChangesUnderWay::backupCodes("1001")), probe.callback());
    awaitOnMain(probe);
    EXPECT_FALSE(probe.value<1>());
    return probe.value<0>().value_or(std::vector<std::string>{"<none>"});
  }
};

TEST_F(UserPrefTest, LogoutSignsTheCurrentAccountOutOnTheServer) {
  signIn("1001");
  ReplyProbe probe;
  handler().logoutCurrentUser(*change(ChangesUnderWay::signOut("1001")), probe.callback());
  awaitOnMain(probe);
  // Has to be an ASSERT: the next line dereferences the reply, which is only there when the call
  // succeeded.
  ASSERT_FALSE(probe.value<1>()) << probe.value<1>()->description();
  EXPECT_EQ((*probe.value<0>())["resource_name"], "logout");
  EXPECT_TRUE(server().tokens().accessTokensOf("1001").empty());
  const auto request = requestsTo(kSelfPath + "/device/dt-1001/logout").at(0);
  // The removal is announced in this header rather than by the request's own method, so a check on
  // the method alone would miss it.
  EXPECT_EQ(request.header("X-HTTP-Method-Override"), "DELETE");
}

// Two identities meet in one request: the path and query carry the current account's dt-1001,
// while the Authorization header carries at-2002 of the account that is leaving.
TEST_F(UserPrefTest, LogoutOfAnotherAccountUsesTheCurrentDeviceTokenAndThatAccountsToken) {
  signIn("1001");
  signIn("2002", false);
  ReplyProbe probe;
  handler().logoutUser(*change(ChangesUnderWay::signOut("2002")), probe.callback());
  awaitOnMain(probe);
  EXPECT_FALSE(probe.value<1>());
  const auto request = requestsTo(kSelfPath + "/device/dt-1001/logout").at(0);
  // Only the start of the query is matched because the value after nonce= is not predictable here.
  EXPECT_THAT(request.query, StartsWith("device_token=dt-1001&nonce="));
  EXPECT_EQ(request.header("Authorization"), "Kelo-oauthtoken at-2002");
  EXPECT_TRUE(server().tokens().accessTokensOf("2002").empty());
  // The server ends the session of the access token's owner, not of the device token's, so the
  // current account must keep its tokens.
  EXPECT_FALSE(server().tokens().accessTokensOf("1001").empty());
}

// With no current account to lend its registration, the handler falls back to the leaving
// account's own, so the path names dt-2002 instead of dt-1001.
TEST_F(UserPrefTest, LogoutWithoutACurrentAccountUsesTheAccountsOwnDeviceToken) {
  signIn("2002");
  forgetCurrentAccount();
  ReplyProbe probe;
  handler().logoutUser(*change(ChangesUnderWay::signOut("2002")), probe.callback());
  awaitOnMain(probe);
  EXPECT_FALSE(probe.value<1>());
  EXPECT_EQ(requestsTo(kSelfPath + "/device/dt-2002/logout").size(), 1u);
}

// Nobody is signed in, so no device token can be found. Each call must still complete its
// callback, with an error, or a caller would wait forever.
TEST_F(UserPrefTest, WithoutAnyDeviceTokenCallsEndWithAnErrorAndSendNothing) {
  ReplyProbe logout;
  handler().logoutUser(*change(ChangesUnderWay::signOut("2002")), logout.callback());
  awaitOnMain(logout);
  EXPECT_TRUE(logout.value<1>());

  CodesProbe codes;
  handler().fetchBackupCodesFromServer(*change(ChangesUnderWay::backupCodes("2002")), codes.callback());
  awaitOnMain(codes);
  EXPECT_TRUE(codes.value<1>());

  ProfileProbe profile;
  handler().fetchProfileDetails("2002", profile.callback());
  awaitOnMain(profile);
  EXPECT_TRUE(profile.value<1>());
  // Checked once at the end, so it covers all three calls: the error comes from the app itself and
  // not from a refusal by the server.
  EXPECT_TRUE(kelo.accounts().requests().empty());
}

TEST_F(UserPrefTest, PassphraseIsSentAsAFreshBcryptHash) {
  signIn("1001");
  std::vector<std::string> hashes;
  // Two rounds with the same passphrase are needed to show that the salt is new each time; one
  // round could not tell a fresh hash from a fixed one.
  for (int attempt = 0; attempt < 2; ++attempt) {
    ReplyProbe probe;
    handler().setPassphraseEnabled(*change(ChangesUnderWay::passphrase("1001")), "open sesame", probe.callback());
    awaitOnMain(probe);
    ASSERT_FALSE(probe.value<1>());
    // The exact match works because the server's time and this reading come from the same test
    // clock.
    EXPECT_EQ((*probe.value<0>())["passphrase"]["passphrase_time"], clock->nowMilliseconds());
    // back() picks this round's request, since the second round finds the first one still recorded
    // under the same path.
    const auto body = nlohmann::json::parse(requestsTo(kSelfPath + "/passphrase").back().body);
    hashes.push_back(body["passphrase"]["pass_phrase"].get<std::string>());
    EXPECT_EQ(body.size(), 1u);
    // In a bcrypt string, 2b is the variant and 04 the cost, which means 2 to the power 4, or 16,
    // key expansion rounds.
    EXPECT_THAT(hashes.back(), StartsWith("$2b$04$"));
    EXPECT_TRUE(platform::crypto::Bcrypt::verify("open sesame", hashes.back()));
    // Searches the raw body, so the plain passphrase would be found under any key, not just the
    // expected one.
    EXPECT_EQ(requestsTo(kSelfPath + "/passphrase").back().body.find("open sesame"), std::string::npos);
  }
  EXPECT_NE(hashes[0], hashes[1]);
  // The later hash replaces the earlier one; the server keeps one passphrase for an account.
  EXPECT_EQ(server().accounts().passphrase("1001")->hash, hashes[1]);
}

// A named account's passphrase goes with that account's own registration and access token.
TEST_F(UserPrefTest, PassphraseOfANamedAccountIsItsOwn) {
  signIn("1001");
  signIn("2002", false);
  ReplyProbe probe;
  handler().setPassphraseEnabled(*change(ChangesUnderWay::passphrase("2002")), "open sesame", probe.callback());
  awaitOnMain(probe);
  ASSERT_FALSE(probe.value<1>()) << probe.value<1>()->description();
  // Unlike the sign-out of another account, both tokens here belong to 2002, although 1001 is
  // current.
  const auto request = requestsTo(kSelfPath + "/passphrase").at(0);
  EXPECT_THAT(request.query, StartsWith("device_token=dt-2002&nonce="));
  EXPECT_EQ(request.header("Authorization"), "Kelo-oauthtoken at-2002");
  EXPECT_EQ(request.body.find("open sesame"), std::string::npos);
  ASSERT_TRUE(server().accounts().passphrase("2002"));
  EXPECT_TRUE(platform::crypto::Bcrypt::verify("open sesame", server().accounts().passphrase("2002")->hash));
  EXPECT_FALSE(server().accounts().passphrase("1001"));

  // 3003 was never signed in. The call ends in an error instead of falling back to the current
  // account, and the count staying at 1 shows that nothing was sent.
  ReplyProbe unknown;
  handler().setPassphraseEnabled(*change(ChangesUnderWay::passphrase("3003")), "open sesame", unknown.callback());
  awaitOnMain(unknown);
  EXPECT_TRUE(unknown.value<1>());
  EXPECT_EQ(requestsTo(kSelfPath + "/passphrase").size(), 1u);
}

TEST_F(UserPrefTest, DeletingThePassphraseLeavesTheAccountWithoutOne) {
  signIn("1001");
  ReplyProbe set;
  handler().setPassphraseEnabled(*change(ChangesUnderWay::passphrase("1001")), "open sesame", set.callback());
  awaitOnMain(set);
  // Confirms the starting point. Without it, the final check would also pass if no passphrase had
  // ever been stored.
  ASSERT_TRUE(server().accounts().passphrase("1001"));

  ReplyProbe removed;
  handler().deletePassphrase(*change(ChangesUnderWay::passphrase("1001")), removed.callback());
  awaitOnMain(removed);
  ASSERT_FALSE(removed.value<1>()) << removed.value<1>()->description();
  // Setting the passphrase used the same path, so the removal is the last request there and not
  // the first.
  const auto request = requestsTo(kSelfPath + "/passphrase").back();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.header("X-HTTP-Method-Override"), "DELETE");
  EXPECT_TRUE(request.body.empty());
  EXPECT_FALSE(server().accounts().passphrase("1001"));
}

TEST_F(UserPrefTest, TheServersSecretListIsPassedOnAsKept) {
  signIn("1001");
  // The three values come back as app_secret, app_name and label. The secret must reach the caller
  // exactly as stored: the handler neither decrypts nor reshapes it.
  server().tpSecrets().replaceList("1001", {{"CIPHERTEXT", "Bank", "me@bank.test"}});
  ReplyProbe probe;
  handler().fetchUserSecretFromServer("1001", probe.callback());
  awaitOnMain(probe);
  ASSERT_FALSE(probe.value<1>()) << probe.value<1>()->description();
  EXPECT_EQ((*probe.value<0>())["tpsecret"],
            nlohmann::json::parse(R"([{"app_secret":"CIPHERTEXT","app_name":"Bank","label":"me@bank.test"}])"));
  const auto request = requestsTo(kSelfPath + "/tpsecret").at(0);
  EXPECT_EQ(request.method, "GET");
  EXPECT_THAT(request.query, StartsWith("device_token=dt-1001&nonce="));

  // Without a stored list the caller gets an error carrying the server's text, not an empty list,
  // so the two cases have to be handled apart.
  server().tpSecrets().removeList("1001");
  ReplyProbe empty;
  handler().fetchUserSecretFromServer("1001", empty.callback());
  awaitOnMain(empty);
  ASSERT_TRUE(empty.value<1>());
  EXPECT_EQ(empty.value<1>()->localizedDescription(), "Requested data not exists");
}

TEST_F(UserPrefTest, BackupCodesAreTheFirstEntrySplitAtColons) {
  signIn("1001");
  // Only the first entry counts: a:b:c becomes three codes, and the d in the second entry is
  // ignored.
  EXPECT_THAT(
      codesFor(
          R"({"resource_name":"b","status_code":200,"backupcodes":[{"recoveryCode":"a:b:c"},{"recoveryCode":"d"}]})"),
      ElementsAre("a", "b", "c"));
  EXPECT_THAT(codesFor(R"({"resource_name":"b","status_code":200,"backupcodes":[{"recoveryCode":"abc"}]})"),
              ElementsAre("abc"));
  // An empty string still splits into one piece, so the result is a single empty code rather than
  // an empty list.
  EXPECT_THAT(codesFor(R"({"resource_name":"b","status_code":200,"backupcodes":[{"recoveryCode":""}]})"),
              ElementsAre(""));
}

// The server was asked for a new set: a reply without one could not be read, never a set of none.
TEST_F(UserPrefTest, UnusableBackupCodeRepliesCouldNotBeRead) {
  signIn("1001");
  // In turn: no entries, an entry without the code, no list at all, a number where text belongs,
  // and text where a list belongs. All of them report status 200, so only the handler's own
  // reading can reject them.
  for (const char* body : {R"({"resource_name":"b","status_code":200,"backupcodes":[]})",
                           R"({"resource_name":"b","status_code":200,"backupcodes":[{"created":"1"}]})",
                           R"({"resource_name":"b","status_code":200})",
                           R"({"resource_name":"b","status_code":200,"backupcodes":[{"recoveryCode":1}]})",
                           R"({"resource_name":"b","status_code":200,"backupcodes":"a:b"})"}) {
    answer("PUT", kSelfPath + "/backupcodes", body);
    CodesProbe probe;
    handler().fetchBackupCodesFromServer(*change(ChangesUnderWay::backupCodes("1001")), probe.callback());
    awaitOnMain(probe);
    EXPECT_FALSE(probe.value<0>()) << body;
    ASSERT_TRUE(probe.value<1>()) << body;
    EXPECT_EQ(probe.value<1>()->localizedDescription(), kUnreadableReply) << body;
  }
}

TEST_F(UserPrefTest, BackupCodesFromTheServer) {
  signIn("1001");
  // The reply here is built by the local server from stored codes, not canned, so the splitting is
  // checked against the form the server itself produces.
  server().accounts().add({"1001", "1001@kelo.test", {}, {"c1", "c2"}, std::nullopt});
  CodesProbe probe;
  handler().fetchBackupCodesFromServer(*change(ChangesUnderWay::backupCodes("1001")), probe.callback());
  awaitOnMain(probe);
  EXPECT_THAT(probe.value<0>().value(), ElementsAre("c1", "c2"));
  EXPECT_EQ(requestsTo(kSelfPath + "/backupcodes").at(0).method, "PUT");
}

TEST_F(UserPrefTest, ProfileIsReadFromTheFirstEntry) {
  signIn("1001");
  ProfileProbe probe;
  handler().fetchProfileDetails("1001", probe.callback());
  awaitOnMain(probe);
  ASSERT_TRUE(probe.value<0>());
  EXPECT_EQ(probe.value<0>()->firstName, "First1001");
  EXPECT_EQ(probe.value<0>()->displayName, "user1001");
  EXPECT_EQ(probe.value<0>()->genderCode, 1);

  // Replaces the server's own profile reply with two entries, so that taking the last one or
  // merging them would show up as Two.
  answer("GET", kSelfPath + "/profile",
         R"({"resource_name":"p","status_code":200,"profile":[{"firstName":"One"},{"firstName":"Two"}]})");
  ProfileProbe two;
  handler().fetchProfileDetails("1001", two.callback());
  awaitOnMain(two);
  EXPECT_EQ(two.value<0>()->firstName, "One");
}

TEST_F(UserPrefTest, ProfileReplyWithoutAProfileCouldNotBeRead) {
  signIn("1001");
  // In turn: an empty list, no profile, and a bare object. The last has a usable firstName, yet is
  // refused because the profile must come inside a list.
  for (const char* body : {R"({"resource_name":"p","status_code":200,"profile":[]})",
                           R"({"resource_name":"p","status_code":200})",
                           R"({"resource_name":"p","status_code":200,"profile":{"firstName":"x"}})"}) {
    answer("GET", kSelfPath + "/profile", body);
    ProfileProbe probe;
    handler().fetchProfileDetails("1001", probe.callback());
    awaitOnMain(probe);
    EXPECT_FALSE(probe.value<0>()) << body;
    ASSERT_TRUE(probe.value<1>()) << body;
    EXPECT_EQ(probe.value<1>()->localizedDescription(), kUnreadableReply);
  }
}

TEST_F(UserPrefTest, ProfileUpdateSendsTheShortKeys) {
  signIn("1001");
  ReplyProbe probe;
  handler().updateProfileDetails(*change(ChangesUnderWay::profile("1001")), "Meera", "mee", 2, "DE", "de", "Europe/Berlin", probe.callback());
  awaitOnMain(probe);
  ASSERT_FALSE(probe.value<1>());
  const auto body = nlohmann::json::parse(requestsTo(kSelfPath + "/profile").at(0).body);
  // Compares the whole body, so an extra key fails as well as a missing one. fN carries the first
  // name and nN the display name.
  EXPECT_EQ(body,
            nlohmann::json::parse(
                R"({"profile":{"fN":"Meera","nN":"mee","g":2,"c":"DE","l":"de","t":"Europe/Berlin"}})"));
  // Needed besides the comparison above, because the JSON library treats 2 and 2.0 as equal.
  EXPECT_TRUE(body["profile"]["g"].is_number_integer());
  // Last1001 comes from the profile the server already held: the update has no last name to send,
  // and the server must not clear it.
  const localkelo::AccountProfile expected{"Meera", "Last1001", "mee", 2, "DE", "de", "Europe/Berlin"};
  EXPECT_EQ(server().accounts().profile("1001"), expected);

  // Values left out are not sent: the server keeps them.
  ReplyProbe nickOnly;
  handler().updateProfileDetails(*change(ChangesUnderWay::profile("1001")), std::nullopt, "Mee", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                 nickOnly.callback());
  awaitOnMain(nickOnly);
  ASSERT_FALSE(nickOnly.value<1>());
  EXPECT_EQ(nlohmann::json::parse(requestsTo(kSelfPath + "/profile").at(1).body),
            nlohmann::json::parse(R"({"profile":{"nN":"Mee"}})"));
  // Everything but the display name must match the first update, which shows that the omitted
  // values were neither blanked nor reset.
  auto renamed = expected;
  renamed.displayName = "Mee";
  EXPECT_EQ(server().accounts().profile("1001"), renamed);
}

}  // namespace
}  // namespace servicestest
