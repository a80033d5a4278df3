/*
 * Drives the notification extension against a local accounts server and checks what it sends and
 * what it leaves on the phone. An approval test signs in, starts the attempt t-1, prepares the
 * server's behaviour and then takes an action on a notification; the order matters because the
 * action sets the answer going. The results are read from the recorded requests, the attempt, the
 * notifications, the badge and the shared defaults. Other tests call the photo removal and the
 * authentication failure handling directly. Checks that nothing more happened first wait for idle
 * work and drain the main queue.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <nlohmann/json.hpp>

#include "app/AccountsClientSupport.h"
#include "app/ChangesUnderWay.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVUtil.h"
#include "app/SignOutHandOver.h"
#include "extension/NotificationViewController.h"
#include "extension/PVUtilExtension.h"
#include "localkelo/accounts/AccountsReplies.h"
#include "localkelo/accounts/AccountsService.h"
#include "localkelo/accounts/TokenEndpoint.h"
#include "platform/auth/OwnerCheckPrompt.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/NetworkRouting.h"
#include "platform/security/Keychain.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "tests/extension/LoadedExtensionFixture.h"

namespace {

using namespace extensiontest;

class ExtensionApprovalTest : public extensiontest::LoadedExtensionFixture {};

// How the server takes the answer, and what the extension leaves behind: an answer the server did
// not take, an approval or a denial, leaves the notifications, the badge and the interface, unless
// the server found the request decided already, which leaves nothing to answer.
enum class ServerSide {
  takesIt,
  alreadyAnswered,
  // Refused as over, not as decided: another phone may not have seen it either.
  expired,
  // The answer does reach the server here, but the reply carries the code that
  // AccountsClientSupport gives to answers that were not sent.
  failsWithTheNotSentCode,
  failsWithAServerError,
  // Nothing answers: the connection is refused.
  unreachable,
  // The account's token has expired and its refresh fails, so the answer never goes out.
  failsTheTokenRefresh,
  // The phone's key is where the app alone reaches it, not in the extension's group: the answer
  // could not be signed, so it never goes out.
  keyOutOfTheExtensionsReach,
};

struct OutcomeCase {
  const char* name;
  const char* action;
  ServerSide server;
  // Stands for three effects together: the earlier notification is gone, the badge is 0 and the
  // interface was asked to dismiss once.
  bool cleared;
  // Whether the attempt's flag is set in the extension group's defaults. A request decided earlier
  // is cleared but not flagged, so the two columns differ there.
  bool flagged;
};

class OutcomeTable : public ExtensionApprovalTest, public ::testing::WithParamInterface<OutcomeCase> {
 protected:
  // Must run after signIn and before take. The token case counts on the expiry that signIn set,
  // and a change made after the action could come too late for the answer.
  void prepareServer() {
    switch (GetParam().server) {
      case ServerSide::takesIt:
        return startAttempt();
      case ServerSide::alreadyAnswered:
        // Status 0 is a recorded denial, so the attempt is decided before either action, even when
        // the action is also a denial.
        return startAttempt(0);
      case ServerSide::expired:
        startAttempt();
        // Moves the clock to the exact expiry: an attempt started at T expires at T +
        // kLifetimeMilliseconds, which is now the current time. The limit itself must therefore
        // count as expired.
        clock->advance(std::chrono::milliseconds(localkelo::SignInAttempts::kLifetimeMilliseconds));
        return;
      case ServerSide::failsWithTheNotSentCode:
        // The code is taken from the client's own error, so the collision this case needs remains
        // if that number changes.
        return failAnswers(keyvant::AccountsClientSupport::notSent("").code);
      case ServerSide::failsWithAServerError:
        return failAnswers(500);
      case ServerSide::unreachable:
        startAttempt();
        // Nothing listens on port 1 of the loopback address.
        ASSERT_TRUE(platform::net::NetworkRouting::shared().mapHost(kelo.accounts().hostName(), "127.0.0.1", 1));
        return;
      case ServerSide::failsTheTokenRefresh:
        startAttempt();
        kelo.accounts().handle("POST", localkelo::TokenEndpoint::kPath, [](const localkelo::RecordedRequest&) {
          return localkelo::AccountsReplies::json(500, {{"error", "server_error"}});
        });
        // signIn gives the token one hour, so after two hours it is an hour past its expiry. The
        // answer then needs a refresh, which meets the 500 set up above.
        clock->advance(std::chrono::hours(2));
        return;
      case ServerSide::keyOutOfTheExtensionsReach:
        startAttempt();
        return moveKeysWhereTheAppAloneReaches();
    }
  }
  // Tells whether a status request is expected at the server. For the three cases excluded here
  // awaitAnswer would wait for a request that does not come, so the test has to wait on something
  // else.
  bool reachesTheServer() const {
    const auto server = GetParam().server;
    return server != ServerSide::unreachable && server != ServerSide::failsTheTokenRefresh &&
           server != ServerSide::keyOutOfTheExtensionsReach;
  }
  // Copies the keys to a keychain limited to the app's group, then removes them from the keychain
  // the extension uses. The copying comes first because the key data can no longer be read once
  // the items are removed.
  static void moveKeysWhereTheAppAloneReaches() {
    namespace sec = platform::security;
    sec::KeychainQuery keys;
    keys.itemClass = sec::ItemClass::key;
    keys.matchLimit = sec::MatchLimit::all;
    // Both attributes and data are requested because the found items are added again as they are;
    // without the data there would be no key to store.
    keys.returnAttributes = true;
    keys.returnData = true;
    std::vector<sec::KeychainItem> found;
    ASSERT_EQ(sec::Keychain::shared()->copyMatching(keys, &found), sec::errSecSuccess);
    const sec::Keychain appOnly({"TEAM.com.kelo.inhouse.keyvant"});
    for (auto item : found) {
      // The item still names the group it was found in. Clearing it lets the add fall to the group
      // of appOnly.
      item.accessGroup.reset();
      // The copy and the original are one key.
      const auto status = appOnly.add(item);
      ASSERT_TRUE(status == sec::errSecSuccess || status == sec::errSecDuplicateItem) << status;
    }
    // Matches by class alone, so the removal is not tied to a particular key. Afterwards the
    // extension has nothing to sign with.
    sec::KeychainQuery allKeys;
    allKeys.itemClass = sec::ItemClass::key;
    ASSERT_EQ(sec::Keychain::shared()->remove(allKeys), sec::errSecSuccess);
  }
  // Starts an undecided attempt, then replaces the server's handling of the answer, so the attempt
  // stays undecided on the server.
  void failAnswers(int statusCode) {
    startAttempt();
    kelo.accounts().handle("PUT", kPushStatusPath, [statusCode](const localkelo::RecordedRequest&) {
      // The given code goes into the body, while the reply itself is made with 400:
      // failAnswers(500) yields a 400 whose status_code is 500.
      return localkelo::AccountsReplies::json(
          400, {{"status_code", statusCode}, {"errors", {{{"code", "Z500"}, {"message", "No"}}}}});
    });
  }
};

TEST_P(OutcomeTable, ClearsFlagsAndDismissesAsTheAnswerWent) {
  signIn();
  prepareServer();
  take(GetParam().action);
  if (reachesTheServer()) {
    awaitAnswer();
  } else {
    // With no request to wait for, the stopped loading view marks the end. This relies on the view
    // already animating when take returns; otherwise the condition would hold at once.
    ASSERT_TRUE(pumpUntil([this] { return !controller->loadingView()->isAnimating(); }));
    ASSERT_TRUE(waitUntilIdle());
    drainMain();
  }
  EXPECT_EQ(pushStatusRequests().size(), reachesTheServer() ? 1u : 0u);
  // The system must get one response to the action in every row, including those where the answer
  // failed.
  EXPECT_EQ(interface->responseOptions().size(), 1u);
  EXPECT_FALSE(controller->loadingView()->isAnimating());
  EXPECT_EQ(earlierNotificationShows(), !GetParam().cleared);
  // The 3 comes from the earlier notification that the fixture adds.
  EXPECT_EQ(badge(), GetParam().cleared ? 0 : 3);
  EXPECT_EQ(interface->dismissRequests(), GetParam().cleared ? 1 : 0);
  EXPECT_EQ(flagged(), GetParam().flagged);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, OutcomeTable,
    ::testing::Values(
        OutcomeCase{"Approved", "Allow", ServerSide::takesIt, true, true},
        OutcomeCase{"Denied", "Deny", ServerSide::takesIt, true, true},
        OutcomeCase{"ApprovalOfARequestDecidedAlready", "Allow", ServerSide::alreadyAnswered, true, false},
        OutcomeCase{"DenialOfARequestDecidedAlready", "Deny", ServerSide::alreadyAnswered, true, false},
        OutcomeCase{"ApprovalOfAnExpiredRequest", "Allow", ServerSide::expired, false, false},
        OutcomeCase{"ApprovalFailed", "Allow", ServerSide::failsWithAServerError, false, false},
        // A server error that happens to carry the code of an answer never sent.
        OutcomeCase{"DenialFailedWithTheNotSentCode", "Deny", ServerSide::failsWithTheNotSentCode, false,
                    false},
        OutcomeCase{"DenialFailed", "Deny", ServerSide::failsWithAServerError, false, false},
        OutcomeCase{"ApprovalFailedInTransport", "Allow", ServerSide::unreachable, false, false},
        OutcomeCase{"DenialFailedInTransport", "Deny", ServerSide::unreachable, false, false},
        OutcomeCase{"ApprovalFailedOnTheAccessToken", "Allow", ServerSide::failsTheTokenRefresh, false,
                    false},
        OutcomeCase{"DenialFailedOnTheAccessToken", "Deny", ServerSide::failsTheTokenRefresh, false, false},
        // The extension reaches the phone's key only through the copy in the extension
        // group: a key left where the app alone reaches it signs nothing.
        OutcomeCase{"ApprovalWithoutTheKeyCopy", "Allow", ServerSide::keyOutOfTheExtensionsReach, false,
                    false},
        OutcomeCase{"DenialWithoutTheKeyCopy", "Deny", ServerSide::keyOutOfTheExtensionsReach, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExtensionApprovalTest, TheApprovalIsSignedByThePhoneForTheNamedAttempt) {
  signIn();
  startAttempt();
  take("Allow");
  awaitAnswer();
  const auto request = pushStatusRequests().front();
  // signIn builds both tokens from the account id: 1001 gives dt-1001 and at-1001.
  EXPECT_EQ(request.queryItem("device_token"), "dt-1001");
  EXPECT_EQ(request.header("Authorization"), "Kelo-oauthtoken at-1001");
  const auto attempt = kelo.accountsService().attempts().find("t-1");
  // Status 1 records an approval; a denial is recorded as 0.
  EXPECT_EQ(attempt->status, 1);
  EXPECT_EQ(attempt->answeringDevice, "dt-1001");
}

// Below the system version that dismisses, the view stays up once the request is done.
struct SystemVersionCase {
  const char* name;
  const char* systemVersion;
  // The expected number of dismiss requests. On 11.4 it is 0, although the notification is still
  // cleared and the attempt flagged.
  int dismissals;
};

class SystemVersionTable : public ExtensionApprovalTest,
                           public ::testing::WithParamInterface<SystemVersionCase> {};

TEST_P(SystemVersionTable, DismissesFromTwelveOn) {
  // The fixture built the controller under 16.2, so the row for 11.4 passes only if the version is
  // read after construction.
  setSystemVersion(GetParam().systemVersion);
  signIn();
  startAttempt();
  take("Deny");
  awaitAnswer();
  EXPECT_FALSE(earlierNotificationShows());
  EXPECT_TRUE(flagged());
  EXPECT_EQ(interface->dismissRequests(), GetParam().dismissals);
}

INSTANTIATE_TEST_SUITE_P(SystemVersions, SystemVersionTable,
                         ::testing::Values(SystemVersionCase{"Current", "16.2", 1},
                                           SystemVersionCase{"Twelve", "12.0", 1},
                                           SystemVersionCase{"Eleven", "11.4", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

class OwnerCheckTest : public ExtensionApprovalTest {
 protected:
  OwnerCheckTest() {
    // With no prepared answer the owner check stays on screen until the test answers it, which
    // lets a test look at the state in between.
    platform::device::DeviceProfile::update(
        [](platform::device::DeviceSettings& settings) { settings.ownerCheckAnswer.reset(); });
    signIn(true);
    startAttempt();
  }
};

TEST_F(OwnerCheckTest, AllowWaitsForTheOwner) {
  take("Allow");
  ASSERT_TRUE(pumpUntil([] { return platform::auth::OwnerCheckPrompt::shared().isShowing(); }));
  EXPECT_EQ(platform::auth::OwnerCheckPrompt::shared().shownReason(), "Authenticate");
  // Checked while the prompt is still showing: an approval sent before the owner agreed would
  // already be recorded here.
  EXPECT_TRUE(pushStatusRequests().empty());
  ASSERT_TRUE(platform::auth::OwnerCheckPrompt::shared().answer(platform::device::OwnerCheckAnswer::allow));
  awaitAnswer();
  EXPECT_EQ(kelo.accountsService().attempts().find("t-1")->status, 1);
  EXPECT_TRUE(flagged());
}

// The account is set up with the owner check, yet a denial goes straight to the server and is
// recorded as 0.
TEST_F(OwnerCheckTest, DenyAsksNoOwner) {
  take("Deny");
  awaitAnswer();
  EXPECT_FALSE(platform::auth::OwnerCheckPrompt::shared().isShowing());
  EXPECT_EQ(kelo.accountsService().attempts().find("t-1")->status, 0);
}

TEST_F(OwnerCheckTest, ACancelledCheckSendsNothing) {
  take("Allow");
  ASSERT_TRUE(pumpUntil([] { return platform::auth::OwnerCheckPrompt::shared().isShowing(); }));
  ASSERT_TRUE(platform::auth::OwnerCheckPrompt::shared().answer(platform::device::OwnerCheckAnswer::cancel));
  // There is no request to wait for, so pending work has to finish first; an immediate check would
  // pass even if a request were about to go out.
  ASSERT_TRUE(waitUntilIdle());
  drainMain();
  EXPECT_TRUE(pushStatusRequests().empty());
  EXPECT_TRUE(earlierNotificationShows());
  EXPECT_FALSE(flagged());
}

// The profile photo's removal completes once on every path, with no error only when the server
// took it.
enum class PhotoServer { removes, answersCreated, hasNoPhoto, answersNoObject, noAccountOnThePhone };

struct PhotoRemovalCase {
  const char* name;
  PhotoServer server;
  bool succeeds;
};

class PhotoRemovalTable : public ExtensionApprovalTest,
                          public ::testing::WithParamInterface<PhotoRemovalCase> {
 protected:
  void prepareServer() {
    const auto server = GetParam().server;
    // Returns before signIn, so the removal finds no account and no access token.
    if (server == PhotoServer::noAccountOnThePhone) return;
    signIn();
    // Without this photo the account is valid but the server has nothing to remove, which the
    // table expects to end in an error.
    if (server != PhotoServer::hasNoPhoto) {
      kelo.accountsService().accounts().setPhoto("1001", platform::dataFromString("jpeg"));
    }
    // The 201 stands in the body's status_code, and the row counts it as success.
    if (server == PhotoServer::answersCreated) replyToRemovals(R"({"status_code":201})");
    // Valid JSON, but an array: the 204 inside it is no status_code field, so the removal must
    // report an error.
    if (server == PhotoServer::answersNoObject) replyToRemovals("[204]");
  }
  // Replaces the server's own handling of the removal, so the stored photo is not touched in these
  // cases.
  void replyToRemovals(std::string body) {
    // The body is captured by value because the handler runs after this function has returned.
    kelo.accounts().handle("DELETE", kPhotoPath, [body](const localkelo::RecordedRequest&) {
      localkelo::Response reply;
      reply.body = body;
      return reply;
    });
  }
  static constexpr const char* kPhotoPath = "/api/v1/user/self/photo";
};

TEST_P(PhotoRemovalTable, CompletesOnce) {
  prepareServer();
  std::atomic<int> completions = 0;
  std::optional<platform::Error> outcome;
  // The photo of the account current on the phone, as the extension's build finds it.
  const auto changes = std::make_shared<keyvant::ChangesUnderWay>();
  const auto change = changes->begin(keyvant::ChangesUnderWay::profilePhoto("1001"), nullptr);
  keyvant::PVUtilExtension::deleteImageofUser(*change, [&](std::optional<platform::Error> error) {
    // The outcome is stored before the count is raised, so a reader who sees a count above 0 also
    // sees the outcome.
    outcome = std::move(error);
    ++completions;
  });
  ASSERT_TRUE(pumpUntil([&] { return completions > 0; }));
  // A second completion could still follow the first. Waiting here gives it time to be counted,
  // and keeps the locals captured by reference alive while work is pending.
  ASSERT_TRUE(waitUntilIdle());
  drainMain();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(!outcome, GetParam().succeeds) << (outcome ? outcome->description() : "no error");
  // In the other rows the photo was never set or the server's own removal did not run, so its
  // absence would prove nothing.
  if (GetParam().server == PhotoServer::removes) {
    EXPECT_FALSE(kelo.accountsService().accounts().photo("1001"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Replies, PhotoRemovalTable,
    ::testing::Values(PhotoRemovalCase{"Removed", PhotoServer::removes, true},
                      PhotoRemovalCase{"Created", PhotoServer::answersCreated, true},
                      PhotoRemovalCase{"NoPhoto", PhotoServer::hasNoPhoto, false},
                      PhotoRemovalCase{"NotAnObject", PhotoServer::answersNoObject, false},
                      PhotoRemovalCase{"NoAccessToken", PhotoServer::noAccountOnThePhone, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A dead session of the account the push names is cleaned up without a word, whichever account is
// current: its records and keys go, the extension's own defaults are emptied, nothing is shown, and
// the rest is left for the app with what the extension read of the account. Another account stays
// current; the phone's codes are left for the app, which says so as it removes them.
class DeadSessionTest : public ExtensionApprovalTest {
 protected:
  DeadSessionTest() {
    // Account 1001, which the attempt names, is signed in without being current; 2002 is current.
    // This separates the dead account from the current one.
    signIn(false, "1001", false);
    signIn(false, "2002", true);
    // A marker in the extension's own defaults: it reads true while they are kept and false once
    // they have been emptied.
    platform::UserDefaults::standard().set(platform::PropertyValue(true), "extensionOwn");
  }
  static bool signedIn(const std::string& kuid) {
    return keyvant::PVUserHandler::shared()->getUser(kuid) != nullptr;
  }
  static bool ownDefaultsKept() { return platform::UserDefaults::standard().boolForKey("extensionOwn"); }
  // Domain and code are the same for all failures made here, so the description alone can tell
  // them apart.
  static platform::Error failure(const std::string& description) {
    return platform::Error::withDescription("test", 401, description);
  }
};

TEST_F(DeadSessionTest, ARevokedAccountIsSignedOutLocallyAndTheAnswerLeavesEverything) {
  startAttempt();
  // Only the server knows of the revocation; the phone still holds the token and finds out when it
  // uses it.
  kelo.accountsService().tokens().revokeAccount("1001");
  std::size_t told = 0;
  // Registered before the action, so a hand-over posted while the action runs is counted too. The
  // test expects exactly one.
  const auto token = platform::NotificationCenter::phoneWide().addObserver(
      keyvant::SignOutHandOver::kLeftNotification, nullptr, [&told](const platform::Notification&) { ++told; });
  take("Allow");
  ASSERT_TRUE(pumpUntil([] { return !signedIn("1001"); }));
  ASSERT_TRUE(waitUntilIdle());
  drainMain();
  EXPECT_TRUE(signedIn("2002"));
  EXPECT_EQ(keyvant::PVUserHandler::currentKUID(), "2002");
  const auto left = keyvant::SignOutHandOver::left();
  // Stops the test on an empty list, since calling front on it would be undefined.
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left.front().kuid, "1001");
  EXPECT_EQ(left.front().email, "1001@kelo.test");
  EXPECT_EQ(left.front().location, "us");
  EXPECT_EQ(told, 1u);
  EXPECT_FALSE(ownDefaultsKept());
  EXPECT_TRUE(earlierNotificationShows());
  EXPECT_FALSE(flagged());
  EXPECT_FALSE(controller->loadingView()->isAnimating());
  EXPECT_EQ(interface->dismissRequests(), 0);
  // Checks that the status has no value, which differs from 0: a recorded denial would also fail
  // here.
  EXPECT_FALSE(kelo.accountsService().attempts().find("t-1")->status);
}

struct FailureCase {
  const char* name;
  const char* description;
  // Without a name the failure concerns the current account, 2002.
  std::optional<std::string> named;
  bool revoked;
  // Holds one account at most in the table; the test waits for the first entry to disappear.
  std::vector<std::string> signedOut;
  // The current account once it is done: another account's sign-out leaves it current.
  std::optional<std::string> current;
};

class AuthenticationFailureTable : public DeadSessionTest,
                                   public ::testing::WithParamInterface<FailureCase> {};

TEST_P(AuthenticationFailureTable, SignsOutOnlyTheDeadAccount) {
  const auto& row = GetParam();
  // Follows the same rule as the code under test: with no name given, the current account is the
  // one revoked.
  if (row.revoked) kelo.accountsService().tokens().revokeAccount(row.named.value_or("2002"));
  // A missing token signs the account out even though the server revoked nothing. Another error
  // does so only if the server confirms it: "Invalid OAuth token" for 1001 signs it out when
  // revoked and changes nothing otherwise.
  keyvant::PVUtil::shared()->authenticationFailed(failure(row.description), row.named);
  if (!row.signedOut.empty()) {
    ASSERT_TRUE(pumpUntil([&] { return !signedIn(row.signedOut.front()); }));
  }
  ASSERT_TRUE(waitUntilIdle());
  drainMain();
  // Checks both accounts, so signing out the wrong one or one too many fails as well.
  for (const auto* kuid : {"1001", "2002"}) {
    const bool out = std::find(row.signedOut.begin(), row.signedOut.end(), kuid) != row.signedOut.end();
    EXPECT_EQ(signedIn(kuid), !out) << kuid;
  }
  // The extension's own defaults are emptied by a sign-out even when the account was not the
  // current one.
  EXPECT_EQ(ownDefaultsKept(), row.signedOut.empty());
  EXPECT_EQ(keyvant::PVUserHandler::currentKUID(), row.current);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, AuthenticationFailureTable,
    ::testing::Values(
        FailureCase{"NoTokenOfTheNamedAccount",
                    keyvant::PVUtil::kNoAccessTokenDescription,
                    "1001",
                    false,
                    {"1001"},
                    "2002"},
        FailureCase{"NoTokenOfTheCurrentAccount",
                    keyvant::PVUtil::kNoAccessTokenDescription,
                    std::nullopt,
                    false,
                    {"2002"},
                    std::nullopt},
        FailureCase{"OtherErrorTheFrameworkConfirms", "Invalid OAuth token", "1001", true, {"1001"}, "2002"},
        FailureCase{"OtherErrorTheFrameworkDenies", "Invalid OAuth token", "1001", false, {}, "2002"}),
    [](const auto& info) { return std::string(info.param.name); });

// With no account on the phone, a missing token has nothing to clean up and shows nothing.
TEST_F(ExtensionApprovalTest, NoTokenWithoutAnAccountChangesNothing) {
  // The same error empties this marker in AuthenticationFailureTable, where an account is signed
  // in; here it has to survive.
  platform::UserDefaults::standard().set(platform::PropertyValue(true), "extensionOwn");
  keyvant::PVUtil::shared()->authenticationFailed(
      platform::Error::withDescription("test", 401, keyvant::PVUtil::kNoAccessTokenDescription),
      std::nullopt);
  ASSERT_TRUE(waitUntilIdle());
  drainMain();
  EXPECT_TRUE(platform::UserDefaults::standard().boolForKey("extensionOwn"));
}

}  // namespace
