/*
 * Drives the browser sign-in from the opened page to the stored account, against local servers.
 * The steps run in a fixed order: grant request, secrets in the reply or in a silent push, code
 * exchange, token refresh, user info, device registration, and only then storing the account.
 * Tests steer it by queuing accounts, holding pushes, moving the fixture's clock or replacing one
 * server answer, and must do so before the step in question. They then read the requests the
 * server received, the keychain, the alert and the overlay. One test starts this binary again,
 * because it uses up its process's descriptors.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "app/DeviceKeyPair.h"
#include "app/MultiUserUtil/PVProfile.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVEnvironment.h"
#include "app/PVLoginSafariViewController.h"
#include "app/PVSearchUtil.h"
#include "app/PVUIUtil.h"
#include "app/PVUtil.h"
#include "app/ScopeList.h"
#include "app/SignInPercentEncoding.h"
#include "app/UIDeviceExtension.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "localkelo/accounts/AccountsReplies.h"
#include "localkelo/accounts/AccountsService.h"
#include "platform/device/DeviceProfile.h"
#include "platform/devicecheck/DeviceCheck.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/passgate/AccessTokenMap.h"
#include "platform/security/Keychain.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/View.h"
#include "tests/app/signin/SignInFixture.h"
#include "tests/support/ChildTestProcess.h"
#include "tests/support/ExhaustedDescriptors.h"
#include "tests/support/PrebuiltKeyPairs.h"

namespace signintest {
namespace {

using nlohmann::json;
using servicestest::kConfiguration;

// Set in the second process the flooded sign-in test starts from this binary.
constexpr const char* kFloodedSignInVariable = "KEYVANT_TEST_FLOODED_SIGN_IN";

// Adds to the sign-in fixture the questions these tests ask afterwards: who is current, what the
// keychain holds and what the user sees.
class SignInExchangeTest : public SignInFixture {
 protected:
  // Each test starts with a device key already stored; tests of a missing or unreadable key undo
  // this themselves.
  SignInExchangeTest() { keepPublicKey(); }

  // Empty when no push token is stored.
  std::string pushToken() const { return keyvant::PVUtil::shared()->deviceToken().value_or(""); }
  std::shared_ptr<keyvant::PVUser> currentUser() const {
    return keyvant::PVUserHandler::shared()->getCurrentUser();
  }
  // An overlay can outlive its use, so one without a parent view counts as not shown.
  bool overlayShown() const {
    const auto overlay = keyvant::PVUIUtil::shared()->loadingView();
    return overlay && overlay->superview();
  }
  // Each account has its own item: for account 2001 the key is the bundle service followed by
  // `_2001_access_token_dictionary`. Nothing is returned when the item does not exist.
  std::optional<platform::Data> storedTokenMap(const std::string& kuid) const {
    return keyvant::KVKeyChainWrapper::dataForKey(
        kConfiguration.bundleService() + "_" + kuid + "_access_token_dictionary",
        kConfiguration.bundleService(), kConfiguration.appGroup());
  }
  // The account is stored and current, as the user-info reply described it.
  void expectSignedInAs(const std::string& kuid) const {
    const auto user = currentUser();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->kuid, kuid);
    EXPECT_EQ(user->userEmail, kuid + "@kelo.test");
    EXPECT_EQ(user->baseURL, "https://accounts.kelo.test");
    EXPECT_EQ(user->APNSToken, pushToken());
    ASSERT_TRUE(user->profile);
    EXPECT_EQ(user->profile->firstName, "First" + kuid);
    EXPECT_EQ(user->profile->lastName, "Last" + kuid);
    EXPECT_EQ(user->profile->displayName, "User " + kuid);
    EXPECT_TRUE(keyvant::KVKeyChainWrapper::boolForKey("SignInComplted"));
  }
  // The silent-push sign-in up to the grant reply, its push held back; false when it got no
  // further.
  bool waitForTheGrantWithThePushHeld() {
    // Silent push and holding are both set before the sign-in opens, or the secrets could slip
    // through. The waits then follow two events: the server has sent its push, and the app has
    // handled the grant reply, which it marks by storing `SignStartTime`. Only after the second is
    // the app really waiting for the push.
    server().signIns().setSilentPush(true);
    holdPushes();
    openSignIn();
    return pumpUntil([this] { return heldPushCount() == 1; }) &&
           pumpUntil([] { return platform::UserDefaults::standard().object("SignStartTime").has_value(); });
  }
  // What the user sees of a failed sign-in: the alert's title and message.
  std::pair<std::string, std::string> shownFailure() const {
    const auto alert = alertOverSignIn();
    // Without an alert the pair is two empty texts, so a comparison fails with a readable message
    // and no null pointer is followed.
    if (!alert) return {};
    return {alert->title().value_or(""), alert->message().value_or("")};
  }
};

TEST_F(SignInExchangeTest, ANewAccountSignsInWithTheSecretsInTheReply) {
  openSignIn();
  ASSERT_TRUE(waitForSignedIn());
  expectSignedInAs("2001");

  // The server holds this phone's registration with the key the app sent in its grant.
  const auto devices = server().devices().devicesOf("2001");
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_EQ(devices[0].pushToken, pushToken());
  const auto grants = accountsRequests("POST", kGrantPath);
  ASSERT_EQ(grants.size(), 1u);
  // The text in the keychain and the key in the request must be the same, or the server would
  // register a key that the phone does not hold.
  EXPECT_EQ(grants[0].queryItem("key"), keyvant::KVKeyChainWrapper::stringForKey("publicKey"));
  EXPECT_EQ(grants[0].queryItem("token"), pushToken());

  // The single-sign-on framework works from what was stored: the access token is the one the
  // refresh granted, good at the server until the lifetime the server gave it.
  const auto stored = platform::passgate::AccessTokenMap::decode(storedTokenMap("2001").value());
  ASSERT_TRUE(stored);
  // Asks the server whose token this is at the fixture's present time, which proves the stored
  // token live and not just well formed.
  EXPECT_EQ(server().tokens().accountFor(stored->accessToken, clock->nowMilliseconds()), "2001");
  // Exact equality works because the time comes from the fixture's clock, which tests move by
  // hand.
  EXPECT_EQ(stored->expiresAtMilliseconds,
            clock->nowMilliseconds() + localkelo::TokenStore::kAccessTokenLifetimeMilliseconds);
  EXPECT_FALSE(overlayShown());
  EXPECT_FALSE(platform::ui::Application::shared().isNetworkActivityIndicatorVisible());
}

TEST_F(SignInExchangeTest, ANewAccountSignsInWithTheSecretsInASilentPush) {
  // Takes the secrets out of the grant reply, so it must be set before the sign-in opens.
  server().signIns().setSilentPush(true);
  openSignIn();
  ASSERT_TRUE(waitForSignedIn());
  expectSignedInAs("2001");
  EXPECT_EQ(server().devices().devicesOf("2001").size(), 1u);
  EXPECT_EQ(accountsRequests("POST", kTokenPath).size(), 2u) << "one code exchange, one refresh";
}

TEST_F(SignInExchangeTest, WithoutSecretsInTheReplyNothingHappensUntilThePushArrives) {
  ASSERT_TRUE(waitForTheGrantWithThePushHeld());
  // Runs whatever the grant reply has queued, so that the empty request list below does not come
  // from looking too early.
  drainMain();
  EXPECT_TRUE(accountsRequests("POST", kTokenPath).empty());
  EXPECT_TRUE(overlayShown());

  deliverHeldPushes();
  ASSERT_TRUE(waitForSignedIn());
  EXPECT_FALSE(platform::UserDefaults::standard().object("SignStartTime")) << "the push handler removed it";
}

TEST_F(SignInExchangeTest, ASecondPushWhileTheExchangeRunsIsIgnored) {
  ASSERT_TRUE(waitForTheGrantWithThePushHeld());
  // Delivers the one held push twice. If the second started an exchange of its own, more than the
  // two token requests would be counted.
  deliverHeldPushes(2);
  ASSERT_TRUE(waitForSignedIn());
  EXPECT_EQ(accountsRequests("POST", kTokenPath).size(), 2u) << "one code exchange, one refresh";
}

TEST_F(SignInExchangeTest, ASecondRedirectWhileTheExchangeRunsIsIgnored) {
  ASSERT_TRUE(waitForTheGrantWithThePushHeld());
  // Any app can open the scheme with a redirect of its own.
  platform::NotificationCenter::defaultCenter().post(
      "safariLoginSuccess", nullptr,
      {{"access_token", "other"}, {"accounts-server", "https://accounts.kelo.test"}, {"location", "us"}});
  // Drained while the push is still held, so the second redirect is met in the middle of the first
  // sign-in. A redirect that was accepted would send a second grant.
  drainMain();
  deliverHeldPushes();
  ASSERT_TRUE(waitForSignedIn());
  EXPECT_EQ(accountsRequests("POST", kGrantPath).size(), 1u);
}

TEST_F(SignInExchangeTest, WithoutThePushTheSignInGivesUpAfterTwoMinutes) {
  ASSERT_TRUE(waitForTheGrantWithThePushHeld());
  drainMain();

  // Stops one second short of the limit, where the app must still be waiting. The next second
  // reaches the limit exactly and must already end the sign-in, so the two checks fix it to the
  // second.
  advance(keyvant::PVLoginSafariViewController::kPushWaitLimit - std::chrono::seconds(1));
  EXPECT_FALSE(alertOverSignIn());
  EXPECT_TRUE(overlayShown());
  advance(std::chrono::seconds(1));
  EXPECT_EQ(shownFailure(),
            std::make_pair(std::string("No Sign-in Details Received"), std::string("Login failed")));
  EXPECT_FALSE(overlayShown());

  // A push that comes after the sign-in gave up starts nothing.
  deliverHeldPushes();
  // The late push has to be handled before the request list is read, or its emptiness would prove
  // nothing.
  drainMain();
  EXPECT_TRUE(accountsRequests("POST", kTokenPath).empty());
  EXPECT_TRUE(platform::ui::ScreenDriver().tapAlertAction("OK"));
  EXPECT_TRUE(pumpUntil([this] { return !presentedOverRoot(); }));
}

TEST_F(SignInExchangeTest, AnAccountSignedInAlreadyOnlyBecomesCurrentAgain) {
  // Queues the account that the server's page signs in next; the order of these calls decides who
  // becomes current.
  server().signIns().queue("2001");
  openSignIn();
  ASSERT_TRUE(waitForSignedIn());
  server().signIns().queue("2002");
  openSignIn();
  // An account is signed in already, so the switch to 2002 is awaited by its id before the general
  // wait.
  ASSERT_TRUE(pumpUntil([this] { return currentUser() && currentUser()->kuid == "2002"; }));
  ASSERT_TRUE(waitForSignedIn());
  const auto tokensOf2001 = storedTokenMap("2001");
  // Both are taken before the third sign-in, as the state that it must leave untouched.
  const auto registrations = accountsRequests("POST", kRegistrationPath).size();
  // Cleared by hand, since the earlier sign-ins set it: if it were true again at the end, the
  // third one would have written it.
  keyvant::KVKeyChainWrapper::setBool(false, "SignInComplted");

  server().signIns().queue("2001");
  openSignIn();
  ASSERT_TRUE(pumpUntil([this] { return currentUser() && currentUser()->kuid == "2001"; }));
  ASSERT_TRUE(waitForSignedIn());
  EXPECT_EQ(accountsRequests("POST", kRegistrationPath).size(), registrations) << "no registration is sent";
  EXPECT_FALSE(keyvant::KVKeyChainWrapper::boolForKey("SignInComplted")) << "the flag is not written";
  EXPECT_EQ(storedTokenMap("2001"), tokensOf2001) << "the new tokens are dropped";
  // Signing in again neither adds 2001 a second time nor moves it behind 2002.
  EXPECT_EQ(keyvant::PVUserHandler::getKUIDsList(), (std::vector<std::string>{"2001", "2002"}));
}

TEST_F(SignInExchangeTest, AFirstSignInMakesTheDeviceKeyAndKeepsItsText) {
  // With the stored text gone the app has to come up with a key during the sign-in, before the
  // grant that carries it.
  keyvant::KVKeyChainWrapper::removeItemForKey("publicKey");
  openSignIn();
  ASSERT_TRUE(waitForSignedIn());
  const auto key = keyvant::KVKeyChainWrapper::stringForKey("publicKey");
  ASSERT_TRUE(key);
  EXPECT_EQ(accountsRequests("POST", kGrantPath).at(0).queryItem("key"), key);
  EXPECT_EQ(server().devices().devicesOf("2001").size(), 1u);
}

// The grant request as the server received it.

TEST_F(SignInExchangeTest, TheGrantNamesTheDeviceEscapedAndItsAttestation) {
  auto device = platform::ui::Application::shared().device();
  // Chosen for its escapes: the apostrophe becomes %27, a space %20, the two UTF-8 bytes of ü
  // %C3%BC and the braces %7B and %7D, while the hyphen, the digit and the full stop stay as they
  // are.
  device.name = "Ann's Phone ü-1.{x}";
  platform::ui::Application::shared().setDevice(device);
  openSignIn();
  ASSERT_TRUE(waitForSignedIn());
  const auto grant = accountsRequests("POST", kGrantPath).at(0);
  // Searched in the raw query, because the escaped form itself is under test.
  EXPECT_NE(grant.query.find("&devname=Ann%27s%20Phone%20%C3%BC-1.%7Bx%7D&devmodel="), std::string::npos)
      << grant.query;
  // The order of the parameters is checked along with their values, from the very start of the
  // query up to the key.
  EXPECT_TRUE(grant.query.starts_with("client_id=" + kConfiguration.oauthClientID() +
                                      "&response_type=code&state=keyvant&scope=MOBILEACCESS"
                                      "&access_type=offline&redirect_uri=kkvmdm://&token=" +
                                      pushToken() + "&key="))
      << grant.query;
  EXPECT_NE(grant.query.find("&ts=" + std::to_string(clock->nowMilliseconds()) +
                             "&ver=17.0&appid=com.kelo.inhouse.keyvant&mode=PRD&access_token="),
            std::string::npos);
  const auto attestation = grant.queryItem("device_verify_token");
  ASSERT_TRUE(attestation);
  // Text that is not Base64 decodes to nothing and counts as length 0, so it fails here as well.
  EXPECT_EQ(platform::Base64::decode(*attestation).value_or(platform::Data()).size(),
            platform::devicecheck::DeviceCheck::kTokenLength);
}

TEST_F(SignInExchangeTest, WithoutAnAttestationTheGrantEndsWithTheModel) {
  // Covers the two ways to have no attestation: a device that does not support it, and one that
  // does but fails to produce it.
  for (const bool supported : {false, true}) {
    platform::device::DeviceProfile::update([supported](platform::device::DeviceSettings& settings) {
      settings.deviceCheckSupported = supported;
      settings.deviceCheckFails = true;
    });
    // The second round needs another account, since 2001 is stored by then and would take the path
    // of an account signed in already.
    server().signIns().queue(supported ? "2002" : "2001");
    openSignIn();
    ASSERT_TRUE(waitForSignedIn());
    // The last grant is this round's; the first round's is still in the list.
    const auto grant = accountsRequests("POST", kGrantPath).back();
    EXPECT_FALSE(grant.queryItem("device_verify_token")) << grant.query;
    // Matching the end of the query shows that nothing follows the model, not even an empty
    // parameter.
    EXPECT_TRUE(grant.query.ends_with(
        "&devmodel=" + keyvant::SignInPercentEncoding::encode(keyvant::UIDeviceExtension::modelName())));
  }
}

TEST_F(SignInExchangeTest, WithoutAPushTokenNothingIsSent) {
  // The push token lives in the extension's group, so the group has to be named for the removal to
  // find it.
  keyvant::KVKeyChainWrapper::removeItemForKey("DeviceToken", kConfiguration.bundleService(),
                                               kConfiguration.extnGroup());
  const auto screen = openSignIn();
  // The cast tells the alert from anything else the screen may have presented.
  ASSERT_TRUE(pumpUntil([screen] {
    return std::dynamic_pointer_cast<platform::ui::AlertController>(screen->presentedViewController()) !=
           nullptr;
  }));
  const auto alert = alertOverSignIn();
  // The title is there but empty; the whole text is in the message.
  EXPECT_EQ(alert->title(), "");
  EXPECT_EQ(alert->message(), "Check your network connectivity");
  EXPECT_EQ(alert->actions().size(), 1u);
  drainMain();
  EXPECT_FALSE(overlayShown());
  EXPECT_TRUE(accountsRequests("POST", kGrantPath).empty());
  // The device key outlives the failed attempt and is ready for the next one.
  EXPECT_TRUE(keyvant::KVKeyChainWrapper::stringForKey("publicKey"));
  // The sign-in screen shows nothing to go on with: OK leads out of it.
  EXPECT_TRUE(platform::ui::ScreenDriver().tapAlertAction("OK"));
  EXPECT_TRUE(pumpUntil([this] { return !presentedOverRoot(); }));
}

TEST_F(SignInExchangeTest, WithoutADeviceKeyTheSignInEndsBeforeTheGrant) {
  // A keychain that refuses every item: no stored key, and no new one can be kept.
  platform::security::Keychain::configure({});
  openSignIn();
  ASSERT_TRUE(pumpUntil([this] { return alertOverSignIn() != nullptr; }));
  EXPECT_EQ(shownFailure(), std::make_pair(std::string("No Public Key"), std::string("Login failed")));
  drainMain();
  EXPECT_FALSE(overlayShown());
  // The grant carries the public key, so without one nothing may reach the server.
  EXPECT_TRUE(accountsRequests("POST", kGrantPath).empty());
}

TEST_F(SignInExchangeTest, AnAccountThatCannotBeStoredEndsTheSignIn) {
  // The page waits, so that the registration runs on its own.
  kelo.accounts().handle("GET", "/oauth/v2/mobile/auth", [](const auto&) {
    return localkelo::Response{200, "<html>Sign in</html>", "text/html", {}};
  });
  // Makes `at-2001` a token that the server accepts for 60,000 milliseconds, one minute on the
  // fixture's clock. The registration can then succeed, and only the storing is left to fail.
  server().tokens().addAccessToken({"2001", "at-2001", clock->nowMilliseconds() + 60'000, {}});
  const auto screen = openSignIn();
  ASSERT_TRUE(screen);
  // Sign-in details without the account's id, which the account store refuses.
  screen->newUserDetails.baseURL = "https://accounts.kelo.test";
  screen->newUserDetails.accessTokenData = platform::dataFromString("token map");
  // Called directly, in place of the steps that would have filled in the details before it.
  screen->registerDevice("at-2001");
  ASSERT_TRUE(pumpUntil([this] { return alertOverSignIn() != nullptr; }));
  EXPECT_EQ(shownFailure(), std::make_pair(std::string("Account Not Saved"), std::string("Login failed")));
  // The registration did reach the server, so the failure comes from the step after it.
  EXPECT_EQ(accountsRequests("POST", kRegistrationPath).size(), 1u);
  drainMain();
  EXPECT_FALSE(overlayShown());
  EXPECT_FALSE(currentUser());
  // There must be no list at all, not just an empty one.
  EXPECT_FALSE(keyvant::PVUserHandler::getKUIDsList());
  EXPECT_FALSE(keyvant::KVKeyChainWrapper::boolForKey("SignInComplted"));
}

TEST_F(SignInExchangeTest, ADeviceKeyThatCannotBeReadForNowIsKeptAndTheSignInSaysSo) {
  // A second process takes the flood, as running out of descriptors would also break the servers
  // and tests in this one. The filter has to match the disabled test below, and the variable is
  // what lets that test run.
  EXPECT_TRUE(keyvanttest::childTestProcessPasses("SignInExchangeTest.DISABLED_*",
                                                  {std::string(kFloodedSignInVariable) + "=1"},
                                                  [this](auto condition) { return pumpUntil(condition); }));
}

// The process of the test above, which runs out of descriptors; skipped when run on its own.
TEST_F(SignInExchangeTest, DISABLED_KeepsTheDeviceKeyWhileTheKeychainCannotBeRead) {
  // Keeps the flood out of an ordinary run, even one that includes disabled tests.
  if (std::getenv(kFloodedSignInVariable) == nullptr) GTEST_SKIP() << "runs only as the flooded process";
  // The page waits, so that the step runs on its own.
  kelo.accounts().handle("GET", "/oauth/v2/mobile/auth", [](const auto&) {
    return localkelo::Response{200, "<html>Sign in</html>", "text/html", {}};
  });
  const auto screen = openSignIn();
  ASSERT_TRUE(screen);
  // The key's text and both halves of the pair are read while the keychain still answers, for
  // comparison after the flood.
  const auto deviceKeys = keyvant::DeviceKeyPair::configured(kConfiguration);
  const auto publicKeyText = keyvant::KVKeyChainWrapper::stringForKey("publicKey");
  const auto publicBits = deviceKeys.publicKeyBits();
  const auto privateBits = deviceKeys.privateKeyBits();
  ASSERT_TRUE(publicKeyText && publicBits && privateBits);
  // The sanitizers check a type they meet for the first time through a pipe of their own, which the
  // flood leaves no descriptor for: the overlay and the failure's alert are shown and closed first.
  keyvant::PVUIUtil::shared()->removeLoadingScreen(keyvant::PVUIUtil::shared()->showLoadingScreen(screen->view()));
  // An empty reason is enough to bring up the alert once before the flood.
  screen->loginFailed(std::string());
  ASSERT_TRUE(pumpUntil([this] { return alertOverSignIn() != nullptr; }));
  alertOverSignIn()->dismiss(false);
  ASSERT_TRUE(pumpUntil([this] { return alertOverSignIn() == nullptr; }));
  // Nor do the page's or the launch's requests meet the flood on their own threads.
  ASSERT_TRUE(waitUntilIdle());

  // Held in an optional so that the key source below can end the flood from inside the step. Both
  // locals are captured there by reference and must live as long as the source may be called.
  std::optional<keyvanttest::ExhaustedDescriptors> flood;
  bool pairMade = false;
  // Descriptors come back while the step runs, as other connections close: a new pair would be kept.
  platform::security::Keychain::setKeyPairSource([&](int bits) {
    // Ending the flood here lets a wrongly made pair really replace the old one, so the checks
    // below would notice.
    flood.reset();
    pairMade = true;
    return testsupport::PrebuiltKeyPairs::next(bits);
  });
  // The flood covers the call of the step and no more. It ends before the pump, because showing
  // the alert and any request need descriptors again.
  flood.emplace();
  screen->postToken("at-2001", "https://accounts.kelo.test", "us");
  flood.reset();

  // Waits for either outcome, so a grant sent by mistake ends the wait at once and fails the
  // checks below.
  ASSERT_TRUE(pumpUntil(
      [this] { return alertOverSignIn() != nullptr || !accountsRequests("POST", kGrantPath).empty(); }));
  // A key that cannot be read now gets its own title, apart from the one for having no key.
  EXPECT_EQ(shownFailure(),
            std::make_pair(std::string("Device Key Not Readable"), std::string("Login failed")));
  // No new pair was asked for, and the text and both halves are still the old ones. A replaced key
  // would no longer match what a server had registered for this phone.
  EXPECT_FALSE(pairMade);
  EXPECT_EQ(keyvant::KVKeyChainWrapper::stringForKey("publicKey"), publicKeyText);
  EXPECT_EQ(deviceKeys.publicKeyBits(), publicBits);
  EXPECT_EQ(deviceKeys.privateKeyBits(), privateBits);
  EXPECT_TRUE(accountsRequests("POST", kGrantPath).empty());

  // Once the keychain reads again, the same step sends the key the device always had.
  screen->postToken("at-2001", "https://accounts.kelo.test", "us");
  // The failed step left nothing behind that blocks another try on the same screen.
  ASSERT_TRUE(pumpUntil([this] { return !accountsRequests("POST", kGrantPath).empty(); }));
  EXPECT_EQ(accountsRequests("POST", kGrantPath).at(0).queryItem("key"), publicKeyText);
}

// The refresh asks for the scopes the single-sign-on framework is set up with.

struct RefreshScopeCase {
  // A configuration and whether its refresh must ask for the search scopes on top of its own.
  const char* name;
  keyvant::PVConfiguration configuration;
  bool searchScopes;
};

class SignInRefreshScopeTest : public SignInExchangeTest,
                               public ::testing::WithParamInterface<RefreshScopeCase> {
 protected:
  // The value of "scope" in the refresh request's form, once one was sent.
  std::optional<std::string> refreshScope() {
    for (const auto& request : accountsRequests("POST", kTokenPath)) {
      // The code exchange goes to the same path, so the grant type picks out the refresh.
      if (request.body.find("grant_type=refresh_token") == std::string::npos) continue;
      // Walks the form field by field. In `grant_type=refresh_token&scope=a` the first field ends
      // at 24, the next starts at 25 and gives `a`. The last field has no `&` after it, so `min`
      // turns the failed search into the body's length and the loop ends.
      for (std::size_t start = 0; start < request.body.size();) {
        const auto end = std::min(request.body.find('&', start), request.body.size());
        const auto field = request.body.substr(start, end - start);
        if (field.starts_with("scope=")) return field.substr(6);
        start = end + 1;
      }
    }
    return std::nullopt;
  }
};

TEST_P(SignInRefreshScopeTest, AsksForTheConfigurationsScopesAndTheSearchScopesWhereItHasThem) {
  const auto config = GetParam().configuration;
  // The keychain refuses groups it was not given, so the row's own groups are added to the
  // fixture's before the configuration changes.
  platform::security::Keychain::configure({servicestest::kAppDefaultGroup, kConfiguration.appGroup(),
                                           kConfiguration.extnGroup(), config.appGroup(),
                                           config.extnGroup()});
  keyvant::PVEnvironment::shared().setAccountsBaseURL(config, "https://accounts.kelo.test");
  keyvant::PVUtil::shared()->initilialise(config);
  // Stored again after the change, because the push token is kept under the configuration's own
  // service and group, and without one no grant is sent.
  keyvant::PVUtil::shared()->setDeviceToken(servicestest::kPushToken);
  // The build of that configuration opens its own scheme, where the sign-in page redirects to.
  const auto scheme = config.urlScheme();
  platform::ui::Application::shared().installURLScheme(scheme.substr(0, scheme.find(':')));
  openSignIn();
  // Waits for the refresh request alone; whether the sign-in completes does not matter here.
  ASSERT_TRUE(pumpUntil([this] { return refreshScope().has_value(); }));

  auto expected = config.scopes();
  if (GetParam().searchScopes) {
    const auto search = keyvant::PVSearchUtil().getScopes();
    ASSERT_FALSE(search.empty());
    // Appended after the configuration's own scopes, since the joined text is compared with its
    // order.
    expected.insert(expected.end(), search.begin(), search.end());
  }
  EXPECT_EQ(refreshScope(), keyvant::ScopeList::joined(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Configurations, SignInRefreshScopeTest,
    ::testing::Values(RefreshScopeCase{"LiveMDM", keyvant::PVConfiguration::LiveMDM, true},
                      RefreshScopeCase{"Live", keyvant::PVConfiguration::Live, true},
                      RefreshScopeCase{"LocalAf", keyvant::PVConfiguration::LocalAf, false},
                      RefreshScopeCase{"LocalTestMachine", keyvant::PVConfiguration::LocalTestMachine,
                                       false}),
    [](const auto& info) { return std::string(info.param.name); });

// Failures, one per step the server lets fail. Every one leaves the user the "Login failed" alert,
// whose OK closes the sign-in, no overlay, nothing of the account stored, and the device key for
// the next attempt.

struct FailureCase {
  // One step's request, the answer that makes it fail, and the title the alert must then have.
  const char* name;
  const char* method;
  const char* path;
  std::function<localkelo::Response(const localkelo::RecordedRequest&)> answer;
  std::string title;
};

// A grant reply with its secrets in the right places but with values the app cannot read. Taking a
// field out of it gives the incomplete case.
json unreadablePushInfo() {
  return {{"gd_tok", "t"}, {"push_info", {{"gd_cs", "AAAA"}, {"gd_t", "AAAA"}, {"gd_rh", "h"}}}};
}

localkelo::Response codeExchangeThen(const localkelo::RecordedRequest& request,
                                     const std::function<localkelo::Response()>& refresh) {
  // The code exchange and the refresh share one path, so a handler for that path gets both. This
  // lets the exchange succeed and leaves every other request to `refresh`, so that a row can fail
  // the second step alone.
  if (request.body.find("grant_type=authorization_code") == std::string::npos) return refresh();
  auto answer = localkelo::AccountsReplies::json(200, {{"refresh_token", "rt"}});
  // The app also needs the location from this header; without it the sign-in would already stop at
  // the exchange, as the row CodeExchangeWithoutLocation shows.
  answer.headers.emplace_back("X-Location-Meta", platform::Base64::encode(std::string(R"({"us":{}})")));
  return answer;
}

class SignInFailureTest : public SignInExchangeTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SignInFailureTest, EndsWithTheFailureAndStoresNothing) {
  // Replaces a single answer before the sign-in opens; the other steps keep the server's normal
  // ones.
  kelo.accounts().handle(GetParam().method, GetParam().path, GetParam().answer);
  // Read before the attempt, to show afterwards that the failure neither removed nor replaced it.
  const auto key = keyvant::KVKeyChainWrapper::stringForKey("publicKey");
  openSignIn();
  ASSERT_TRUE(pumpUntil([this] { return alertOverSignIn() != nullptr; }));
  EXPECT_EQ(shownFailure(), std::make_pair(GetParam().title, std::string("Login failed")));
  // Gives steps still queued behind the alert the chance to run, so that an account stored late
  // would be caught below.
  drainMain();
  EXPECT_FALSE(overlayShown());
  EXPECT_FALSE(platform::ui::Application::shared().isNetworkActivityIndicatorVisible());
  EXPECT_FALSE(currentUser());
  EXPECT_FALSE(keyvant::PVUserHandler::getKUIDsList());
  EXPECT_FALSE(keyvant::KVKeyChainWrapper::boolForKey("SignInComplted"));
  EXPECT_EQ(keyvant::KVKeyChainWrapper::stringForKey("publicKey"), key);
  EXPECT_TRUE(platform::ui::ScreenDriver().tapAlertAction("OK"));
  EXPECT_TRUE(pumpUntil([this] { return !presentedOverRoot(); })) << "OK closes the sign-in";
}

// The rows follow the order of the steps. Where the server names a reason, the title is that text
// with each word capitalised: `user refused` becomes `User Refused`, and `invalid_grant`, being
// one word, `Invalid_grant`.
INSTANTIATE_TEST_SUITE_P(
    Steps, SignInFailureTest,
    ::testing::Values(
        FailureCase{"GrantRefused", "POST", SignInFixture::kGrantPath,
                    [](const auto&) {
                      return localkelo::AccountsReplies::json(500, {{"status_code", 500}});
                    },
                    "The Accounts Server Did Not Answer The Sign-in"},
        FailureCase{"PushInfoUnreadable", "POST", SignInFixture::kGrantPath,
                    [](const auto&) { return localkelo::AccountsReplies::json(200, unreadablePushInfo()); },
                    "Unreadable Sign-in Details"},
        FailureCase{"PushInfoIncomplete", "POST", SignInFixture::kGrantPath,
                    [](const auto&) {
                      auto info = unreadablePushInfo();
                      // A missing field ends the sign-in just as unreadable values do, with the
                      // same title.
                      info["push_info"].erase("gd_rh");
                      return localkelo::AccountsReplies::json(200, info);
                    },
                    "Unreadable Sign-in Details"},
        FailureCase{"CodeExchangeRefused", "POST", SignInFixture::kTokenPath,
                    [](const auto&) {
                      return localkelo::AccountsReplies::json(400, {{"error", "invalid_grant"}});
                    },
                    "Invalid_grant"},
        FailureCase{"CodeExchangeWithoutLocation", "POST", SignInFixture::kTokenPath,
                    [](const auto&) {
                      // A successful status with a refresh token, but without the header that
                      // names the location.
                      return localkelo::AccountsReplies::json(200, {{"refresh_token", "rt"}});
                    },
                    "No Dcl Location"},
        FailureCase{"RefreshRefused", "POST", SignInFixture::kTokenPath,
                    [](const localkelo::RecordedRequest& request) {
                      return codeExchangeThen(request, [] {
                        return localkelo::AccountsReplies::json(400, {{"error", "invalid_client"}});
                      });
                    },
                    "Invalid_client"},
        FailureCase{"RefreshWithoutLifetime", "POST", SignInFixture::kTokenPath,
                    [](const localkelo::RecordedRequest& request) {
                      return codeExchangeThen(request, [] {
                        // A token without its lifetime counts as no token, since the stored map
                        // needs an expiry.
                        return localkelo::AccountsReplies::json(200, {{"access_token", "at"}});
                      });
                    },
                    "No Access Token"},
        FailureCase{"UserInfoRefused", "POST", SignInFixture::kUserInfoPath,
                    [](const auto&) {
                      return localkelo::AccountsReplies::json(
                          403, {{"status_code", 403},
                                {"errors", {{{"code", "Z190"}, {"message", "user refused"}}}}});
                    },
                    "User Refused"},
        FailureCase{
            "UserInfoWithoutKUID", "POST", SignInFixture::kUserInfoPath,
            [](const auto&) {
              // The account's id is missing, and without it the other details cannot be stored.
              return localkelo::AccountsReplies::json(200, {{"Email", "a@kelo.test"}, {"Display_Name", "A"}});
            },
            "No User Details"},
        FailureCase{"RegistrationRefused", "POST", SignInFixture::kRegistrationPath,
                    [](const auto&) {
                      // The last request of the sign-in: tokens and user details are already
                      // there, so finding nothing stored shows that storing waits for the
                      // registration.
                      return localkelo::AccountsReplies::json(
                          400, {{"status_code", 400},
                                {"errors", {{{"code", "Z150"}, {"message", "device refused"}}}}});
                    },
                    "Device Refused"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace signintest
