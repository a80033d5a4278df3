/*
 * Runs the token, logout-check, scope, URL and first-launch calls of KPassgate against a local
 * accounts server and a test keychain. A test starts with account 1001 signed in, changes the
 * clock, the keychain or the server's grants, and then calls KPassgate, mostly through fixture
 * helpers that pump the main run loop until the answer arrives. The outcome is read in up to three
 * places: the answer itself, the keychain items left behind, and the requests or tokens the server
 * recorded. Time moves through the fixture's clock, so a token is made stale by advancing it or by
 * signing in with an expiry of now.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "localkelo/ReplyHolds.h"
#include "localkelo/accounts/AccountsService.h"
#include "platform/net/NetworkRouting.h"
#include "platform/passgate/AccessTokenMap.h"
#include "platform/passgate/PassgateError.h"
#include "platform/security/Keychain.h"
#include "tests/platform/passgate/PassgateFixture.h"

namespace platform::passgate::testing {
namespace {

namespace sec = platform::security;

class KPassgateTest : public PassgateFixture {
 protected:
  // Has to build the same name that signIn writes, for example
  // "com.kelo.inhouse.keyvant_1001_refresh_token"; a change to one needs the same change in the
  // other. The location and meta items follow another pattern and are spelled out in the tests.
  std::string accountItem(const std::string& kuid, const std::string& suffix) const {
    return std::string(kService) + "_" + kuid + "_" + suffix;
  }

  // Gives nullopt both for an absent item and for an archive that doesn't decode, so tests needing
  // to tell these apart must look at item() as well.
  std::optional<StoredAccessToken> storedToken(const std::string& kuid) const {
    const auto archive = item(accountItem(kuid, "access_token_dictionary"));
    return archive ? AccessTokenMap::decode(*archive) : std::nullopt;
  }

  // The fixture's token for 1001 runs out 60 seconds after set-up; two minutes on, it is 60
  // seconds stale and a request for it has to go to the server.
  void expire() { clock->advance(std::chrono::minutes(2)); }

  // As a sign-in again writes the item.
  void replaceItem(const std::string& account, const Data& value) {
    // Changes the value in place, so the item must already exist. The ASSERT ends only this
    // helper, not the test that called it.
    sec::KeychainQuery query;
    query.itemClass = sec::ItemClass::genericPassword;
    query.service = kService;
    query.account = account;
    sec::KeychainItem change;
    change.valueData = value;
    ASSERT_EQ(sec::Keychain::shared()->update(query, change), sec::errSecSuccess) << account;
  }
};

TEST_F(KPassgateTest, ValidStoredTokenIsAnsweredOffTheMainThreadWithoutARequest) {
  const auto answer = token(kKuid);
  EXPECT_EQ(answer.token, "at-1001");
  EXPECT_FALSE(answer.error);
  EXPECT_FALSE(answer.onMainThread);
  EXPECT_EQ(tokenRequests(), 0u);
}

// Follows one refresh through three places: the request the server received, the token it recorded
// as granted, and the keychain entry written from the reply.
TEST_F(KPassgateTest, ExpiredTokenIsRefreshedAndKeptUnderItsScopeEntry) {
  expire();
  const auto answer = token(kKuid);
  ASSERT_TRUE(answer.token) << answer.error->description();
  EXPECT_NE(answer.token, "at-1001");

  const auto requests = kelo.accounts().requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  // Looks the answered token up in the server's own record, which shows the scopes it was granted.
  // The sign-in's token was registered with no scopes, so it can't be mistaken for this one.
  const auto granted = kelo.accountsService().tokens().accessTokensOf(kKuid);
  const auto issued =
      std::find_if(granted.begin(), granted.end(), [&](auto& t) { return t.accessToken == *answer.token; });
  ASSERT_NE(issued, granted.end());
  EXPECT_EQ(issued->scopes, setUpScopes());

  const auto stored = storedToken(kKuid);
  ASSERT_TRUE(stored);
  // The entry keeps the scope key from sign-in, which names two scopes, although the refreshed
  // grant carries all three set-up scopes.
  EXPECT_EQ(stored->scopeKey, kScopeKey);
  EXPECT_EQ(stored->accessToken, *answer.token);
  // An exact comparison, which holds only while the test clock stands still between the grant and
  // this line.
  EXPECT_EQ(stored->expiresAtMilliseconds,
            clock->nowMilliseconds() + localkelo::TokenStore::kAccessTokenLifetimeMilliseconds);

  // The fresh token serves the next request on its own.
  EXPECT_EQ(token(kKuid).token, answer.token);
  // Still one request after two calls: the second answer came from the keychain.
  EXPECT_EQ(tokenRequests(), 1u);
}

TEST_F(KPassgateTest, RefreshedTokenReplacesTheItemInItsOwnAccessGroup) {
  // An expiry equal to the current time already counts as expired, so this account needs a refresh
  // without moving the clock.
  signIn("3003", "rt-3003", "at-3003", clock->nowMilliseconds(), usMeta());
  const auto answer = token("3003");
  ASSERT_TRUE(answer.token);

  // Names no access group, so copies in either configured group would match. Together with the
  // limit of all, this makes a second item written to another group show up as a count of two.
  sec::KeychainQuery query;
  query.itemClass = sec::ItemClass::genericPassword;
  query.account = accountItem("3003", "access_token_dictionary");
  query.returnAttributes = true;
  query.matchLimit = sec::MatchLimit::all;
  std::vector<sec::KeychainItem> found;
  ASSERT_EQ(sec::Keychain::shared()->copyMatching(query, &found), sec::errSecSuccess);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].accessGroup, kAppGroup);
}

// One way to have no token: no kuid, a kuid that never signed in, or a missing client_id item.
struct NoTokenCase {
  const char* name;
  std::optional<std::string> kuid;
  bool withoutClientID;
};

class NoAccessTokenTest : public KPassgateTest, public ::testing::WithParamInterface<NoTokenCase> {};

// These cases are settled from the keychain alone: the same error is given for each, and no
// request leaves for the server.
TEST_P(NoAccessTokenTest, AnswersThereIsNoAccessToken) {
  // Account 1001 still has its refresh token and a valid access token here; taking away the shared
  // client_id item is enough to leave it without an answer.
  if (GetParam().withoutClientID) {
    sec::KeychainQuery query;
    query.itemClass = sec::ItemClass::genericPassword;
    query.account = "client_id";
    sec::Keychain::shared()->remove(query);
  }
  const auto answer = token(GetParam().kuid);
  EXPECT_FALSE(answer.token);
  ASSERT_TRUE(answer.error);
  EXPECT_EQ(answer.error->localizedDescription(), "There is no Access Token");
  EXPECT_EQ(answer.error->code, PassgateError::noAccessToken);
  EXPECT_FALSE(answer.onMainThread);
  EXPECT_EQ(tokenRequests(), 0u);
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Accounts, NoAccessTokenTest,
                         ::testing::Values(NoTokenCase{"NoKuid", std::nullopt, false},
                                           NoTokenCase{"UnknownAccount", "4004", false},
                                           NoTokenCase{"NothingSignedIn", "1001", true}),
                         [](const auto& info) { return info.param.name; });

// A token request only reports the refusal, here with the server's own "invalid_grant" as its
// description. Removing the account is left to the logout check.
TEST_F(KPassgateTest, RefusedRefreshIsAnErrorOfItsOwnAndKeepsTheAccount) {
  kelo.accountsService().tokens().revokeAccount(kKuid);
  // Without this the stored token would still be valid and would be answered without the server
  // being asked.
  expire();
  const auto answer = token(kKuid);
  ASSERT_TRUE(answer.error);
  EXPECT_EQ(answer.error->code, PassgateError::grantRefused);
  EXPECT_EQ(answer.error->localizedDescription(), "invalid_grant");
  EXPECT_TRUE(item(accountItem(kKuid, "refresh_token")));
}

// A granted token whose lifetime is below zero or past any clock's range is no answer to go by:
// nothing is stored and the account stays.
TEST_F(KPassgateTest, AGrantWithALifetimeOutOfRangeIsABadResponse) {
  // The first two are the largest signed and unsigned 64-bit integers, which leave no room to add
  // the current time. "-5" is below zero, and "3.6e6" is refused although its value is small,
  // being written with an exponent.
  for (const char* lifetime : {"9223372036854775807", "18446744073709551615", "-5", "3.6e6"}) {
    SCOPED_TRACE(lifetime);
    // The lifetime is pasted in as a bare JSON number, not a string, so the reply is well formed
    // and only the number can be at fault.
    kelo.accounts().handle("POST", "/oauth/v2/token", [lifetime](const localkelo::RecordedRequest&) {
      localkelo::Response reply;
      reply.body = std::string(R"({"access_token":"at-forever","expires_in":)") + lifetime + "}";
      return reply;
    });
    expire();
    const auto answer = token(kKuid);
    EXPECT_FALSE(answer.token);
    ASSERT_TRUE(answer.error);
    EXPECT_EQ(answer.error->code, PassgateError::badResponse);
    EXPECT_NE(storedToken(kKuid)->accessToken, "at-forever");
    EXPECT_TRUE(item(accountItem(kKuid, "refresh_token")));
  }
}

// The keychain still holds 1001's items after the reset, so both answers come from the missing
// set-up and not from a missing account.
TEST_F(KPassgateTest, NotSetUpAnswersAnErrorAndNoLogout) {
  KPassgate::reset();
  const auto answer = token(kKuid);
  ASSERT_TRUE(answer.error);
  EXPECT_EQ(answer.error->code, PassgateError::notInitialised);
  EXPECT_FALSE(checkAndLogout(kKuid));
}

// Uses the form of initWithClientID that takes no window, where the fixture passes nullptr for
// one. The reset clears the fixture's set-up but leaves the signed-in account in the keychain, so
// the refresh has a grant to use.
TEST_F(KPassgateTest, ExtensionSetUpWithoutWindowIssuesTokens) {
  KPassgate::reset();
  KPassgate::initWithClientID(kClientID, setUpScopes(), "kkvmdm://", 4, accountsServers());
  expire();
  EXPECT_TRUE(token(kKuid).token);
}

// The clock isn't moved, so the stored token is still valid, yet the check asks the server all the
// same: only a fresh grant proves the refresh token. The token it gets replaces the stored one.
TEST_F(KPassgateTest, LogoutCheckKeepsAnAccountWhoseGrantStillWorks) {
  EXPECT_FALSE(checkAndLogout(kKuid));
  EXPECT_EQ(tokenRequests(), 1u);
  EXPECT_NE(storedToken(kKuid)->accessToken, "at-1001");
}

// Account 2002 sits beside 1001 with the same service, group and data centre, so a removal
// matching too widely would take its items as well.
TEST_F(KPassgateTest, LogoutCheckDropsOnlyTheAccountWhoseGrantIsRefused) {
  signIn("2002", "rt-2002", "at-2002", clock->nowMilliseconds() + 60'000, usMeta());
  kelo.accountsService().tokens().revokeAccount(kKuid);

  EXPECT_TRUE(checkAndLogout(kKuid));
  for (const char* suffix : {"refresh_token", "client_secret", "access_token_dictionary"}) {
    EXPECT_FALSE(item(accountItem(kKuid, suffix))) << suffix;
    EXPECT_TRUE(item(accountItem("2002", suffix))) << suffix;
  }
  EXPECT_FALSE(item("KeyvantSSO_1001_dcl_location"));
  EXPECT_FALSE(item("KeyvantSSO_1001_dcl_meta"));
  EXPECT_TRUE(item("KeyvantSSO_2002_dcl_meta"));
  // The token of 2002 is valid for 60 seconds, so this answer comes from the surviving keychain
  // item.
  EXPECT_EQ(token("2002").token, "at-2002");
}

// The verdict is on the grant the check tried: the account signed in again while the refusal was on
// its way keeps the new sign-in, which goes on getting tokens.
TEST_F(KPassgateTest, LogoutCheckLeavesASignInMadeWhileItsRefusalWasOnItsWay) {
  kelo.accountsService().tokens().revokeAccount(kKuid);
  // Must come before the check starts, or the refusal could arrive before the new sign-in is in
  // place.
  kelo.accounts().replyHolds().holdNext("/oauth/v2/token");
  // Shared with the continuation, which may run after a failed ASSERT has already left the test;
  // the mutex is there because it runs off the main thread.
  auto verdict = std::make_shared<std::pair<std::mutex, std::optional<bool>>>();
  KPassgate::checkAndLogoutUserDuringInvalidOAuthForKUID(kKuid, [verdict](bool loggedOut) {
    std::lock_guard lock(verdict->first);
    verdict->second = loggedOut;
  });
  // One held reply means the request with the old refresh token has reached the server. Only then
  // is the item replaced, so the coming refusal belongs to the old token.
  ASSERT_TRUE(pumpUntil([this] { return kelo.accounts().replyHolds().heldCount() == 1; }));
  replaceItem(accountItem(kKuid, "refresh_token"), dataFromString("rt-1001-again"));
  // The server has to know the new refresh token too, or the refresh at the end would be refused.
  kelo.accountsService().tokens().addRefreshToken({kKuid, "rt-1001-again", kClientID, kClientSecret});
  ASSERT_TRUE(kelo.accounts().replyHolds().releaseHeld());
  ASSERT_TRUE(pumpUntil([&] {
    std::lock_guard lock(verdict->first);
    return verdict->second.has_value();
  }));

  // A verdict that never came would count as a logout and fail here.
  EXPECT_FALSE(verdict->second.value_or(true));
  EXPECT_EQ(item(accountItem(kKuid, "refresh_token")), dataFromString("rt-1001-again"));
  for (const char* kept : {"KeyvantSSO_1001_dcl_location", "KeyvantSSO_1001_dcl_meta"}) EXPECT_TRUE(item(kept)) << kept;
  expire();
  EXPECT_TRUE(token(kKuid).token);
}

// signIn stores "us" as the location while this meta describes only "eu", so no accounts server
// can be found for the account. The check then reports a logout and removes the items without a
// request.
TEST_F(KPassgateTest, LogoutCheckCallsAnAccountWithoutGrantDead) {
  signIn("2002", "rt-2002", "at-2002", clock->nowMilliseconds() + 60'000, R"({"eu": {}})");
  EXPECT_TRUE(checkAndLogout("2002"));
  EXPECT_EQ(tokenRequests(), 0u);
  EXPECT_FALSE(item(accountItem("2002", "refresh_token")));
}

// Only a refusal of the grant may remove an account. The same 404 reaches a plain token request as
// badResponse, not as grantRefused.
TEST_F(KPassgateTest, LogoutCheckLearnsNothingFromAServerWithoutTheEndpoint) {
  // A 404 to the token path is no verdict on the grant.
  kelo.accounts().handle("POST", "/oauth/v2/token", [](const localkelo::RecordedRequest&) {
    localkelo::Response response;
    response.status = 404;
    return response;
  });
  signIn("2002", "rt-2002", "at-2002", clock->nowMilliseconds(), usMeta());
  EXPECT_FALSE(checkAndLogout("2002"));
  EXPECT_TRUE(item(accountItem("2002", "refresh_token")));
  const auto answer = token("2002");
  ASSERT_TRUE(answer.error);
  EXPECT_EQ(answer.error->code, PassgateError::badResponse);
}

// An expected value of nullopt means that no URL is given, which differs from getting the same URL
// back unchanged.
struct TransformCase {
  const char* name;
  std::string url;
  std::optional<std::string> kuid;
  std::optional<std::string> expected;
};

class TransformedURLTest : public KPassgateTest, public ::testing::WithParamInterface<TransformCase> {};

// Only 5005 has a host mapping. Account 1001 has an empty one, so its URL comes back as it was,
// while 9009 never signed in and gets nullopt.
TEST_P(TransformedURLTest, RewritesForTheAccountsDataCentre) {
  signIn(
      "5005", "rt-5005", "at-5005", clock->nowMilliseconds(),
      R"({"us": {"accounts": "https://accounts.kelo.test", "hosts": {"profile.kelo.test": "profile-eu.kelo.test"}}})");
  EXPECT_EQ(KPassgate::getTransformedURLStringForURL(GetParam().url, GetParam().kuid), GetParam().expected);
}

// In MappedHost, profile.kelo.test becomes profile-eu.kelo.test while scheme, path and query stay
// as they were. A host not listed in the meta passes through untouched.
INSTANTIATE_TEST_SUITE_P(
    Urls, TransformedURLTest,
    ::testing::Values(
        TransformCase{"MappedHost", "https://profile.kelo.test/api/v1/user/self/photo?photo_size=original",
                      "5005", "https://profile-eu.kelo.test/api/v1/user/self/photo?photo_size=original"},
        TransformCase{"UnlistedHost", "https://search.kelo.test/", "5005", "https://search.kelo.test/"},
        TransformCase{"OtherAccountKeepsItsHosts", "https://profile.kelo.test/", "1001",
                      "https://profile.kelo.test/"},
        TransformCase{"NoKuid", "https://profile.kelo.test/", std::nullopt, std::nullopt},
        TransformCase{"AccountWithoutLocation", "https://profile.kelo.test/", "9009", std::nullopt},
        TransformCase{"NotAURL", "profile photo", "5005", std::nullopt}),
    [](const auto& info) { return info.param.name; });

// The meta comes from a server's reply header: one nested past the depth bound is no meta at all.
TEST_F(KPassgateTest, AMetaNestedPastTheBoundNamesNoDataCentre) {
  // The 200 opening and 200 closing brackets balance, so this is valid JSON and only its depth can
  // rule it out. The rest of the meta equals the one that maps the host in the transform tests, so
  // nullopt shows that the whole meta is dropped.
  const std::string deep = std::string(200, '[') + std::string(200, ']');
  signIn(
      "5005", "rt-5005", "at-5005", clock->nowMilliseconds(),
      R"({"us": {"accounts": "https://accounts.kelo.test", "hosts": {"profile.kelo.test": "profile-eu.kelo.test"},
                    "deep": )" +
          deep + "}}");
  EXPECT_EQ(KPassgate::getTransformedURLStringForURL("https://profile.kelo.test/", "5005"), std::nullopt);
}

// No kuid is passed. The fixture stores 1001 in the "KUID" item, and the token has to turn up
// among that account's grants on the server.
TEST_F(KPassgateTest, EnhanceScopesGrantsTheSetUpScopesToTheLastSignedInAccount) {
  const auto answer = enhance();
  ASSERT_TRUE(answer.token);
  EXPECT_FALSE(answer.onMainThread);
  const auto granted = kelo.accountsService().tokens().accessTokensOf(kKuid);
  const auto issued =
      std::find_if(granted.begin(), granted.end(), [&](auto& t) { return t.accessToken == *answer.token; });
  ASSERT_NE(issued, granted.end());
  EXPECT_EQ(issued->scopes, setUpScopes());
}

// A link without activate_token is not handled. For the second link handleURL returns true before
// the refresh has finished, so the test pumps until the stored token changes.
TEST_F(KPassgateTest, ActivationLinkRefreshesTheNamedAccount) {
  EXPECT_FALSE(KPassgate::handleURL("kkvmdm://?code=abc", std::nullopt));
  EXPECT_TRUE(KPassgate::handleURL("kkvmdm://?activate_token=true&kuid=1001", "com.kelo.app"));
  // Looks for the entry before reading its token, since storedToken may give nothing.
  pumpUntil([&] { return storedToken(kKuid) && storedToken(kKuid)->accessToken != "at-1001"; });
  EXPECT_EQ(tokenRequests(), 1u);
}

// The two items that must survive share the service name with the framework's own but lie in the
// extension group. One of them even carries a kuid in its name.
TEST_F(KPassgateTest, FirstLaunchClearsTheFrameworksItemsOnly) {
  signIn("2002", "rt-2002", "at-2002", clock->nowMilliseconds(), usMeta());
  storeItem("PVUSER_1001", dataFromString("{}"), kExtensionGroup);
  storeItem("DeviceToken", dataFromString("abc"), kExtensionGroup);

  KPassgate::clearSSODetailsForFirstLaunch();

  for (const std::string kuid : {"1001", "2002"}) {
    EXPECT_FALSE(item(accountItem(kuid, "refresh_token")));
    EXPECT_FALSE(item(accountItem(kuid, "access_token_dictionary")));
    EXPECT_FALSE(item("KeyvantSSO_" + kuid + "_dcl_meta"));
  }
  EXPECT_FALSE(item("client_id"));
  EXPECT_TRUE(item("PVUSER_1001"));
  EXPECT_TRUE(item("DeviceToken"));
}

// The refresh token and client secret go to the data centre's accounts server only when the app
// trusts it; any other switch is ignored for the app's own server. Every host here leads to the
// local accounts server, so a grant sent to the wrong one shows in the request it received.

struct DataCentreCase {
  const char* name;
  const char* accountsServer;
};

// Each case signs an account in with another accounts server in its meta and then sees which host
// got the refresh request.
class DataCentreSwitchTest : public KPassgateTest, public ::testing::WithParamInterface<DataCentreCase> {
 protected:
  // The base constructors have run by now, so the local server's port can be read. The extra ports
  // 8443 and 80 cover the cases that differ from the trusted address only in port or scheme.
  DataCentreSwitchTest() {
    auto& routing = net::NetworkRouting::shared();
    routing.mapHost("evil.kelo.test", "127.0.0.1", kelo.accounts().port());
    routing.mapHost("accounts.kelo.test", "127.0.0.1", kelo.accounts().port(), 8443);
    routing.mapHost("accounts.kelo.test", "127.0.0.1", kelo.accounts().port(), 80);
  }
};

TEST_P(DataCentreSwitchTest, SecretsGoOnlyToATrustedAccountsServer) {
  signIn("3003", "rt-3003", "at-3003", clock->nowMilliseconds(), usMetaNaming(GetParam().accountsServer));
  const auto answer = token("3003");
  ASSERT_TRUE(answer.token) << answer.error->description();
  const auto requests = kelo.accounts().requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/oauth/v2/token");
  // The Host header carries a port when it isn't the default one, so a request to ":8443" would
  // show it here, just as one to the other host would show that name.
  EXPECT_EQ(requests[0].header("Host"), "accounts.kelo.test");
}

// The first two addresses are the ones accountsServers() accepts. The other three get nullopt from
// it, and the request must then go to the home server.
INSTANTIATE_TEST_SUITE_P(Servers, DataCentreSwitchTest,
                         ::testing::Values(DataCentreCase{"Trusted", "https://accounts.kelo.test"},
                                           DataCentreCase{"TrustedWithTrailingSlash",
                                                          "https://accounts.kelo.test/"},
                                           DataCentreCase{"OtherPort", "https://accounts.kelo.test:8443"},
                                           DataCentreCase{"OtherHost", "https://evil.kelo.test"},
                                           DataCentreCase{"PlainHTTP", "http://accounts.kelo.test"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform::passgate::testing
