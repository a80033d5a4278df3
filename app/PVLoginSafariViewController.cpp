/*
 * Signs an account in: opens the accounts server's page, takes its redirect and trades what that
 * carries for stored tokens and a current user. Each step starts the next from its reply: the
 * grant request, a push whose data may also come inside the grant's reply, two token requests, the
 * user's details, device registration, storage. newUserDetails gathers the results, grantState_
 * decides what a push means at the moment, and signingIn_ marks the run as one change. loginFailed
 * is the usual way out, with an alert whose OK closes the screen.
 */
#include "app/PVLoginSafariViewController.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/AccountsServerReply.h"
#include "app/AppDelegate.h"
#include "app/DeviceKeyPair.h"
#include "app/MultiUserUtil/PVProfile.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/NSObjectExtension.h"
#include "app/PVASWebAuthenticationSession.h"
#include "app/PVDeviceAPIHandler.h"
#include "app/PVEnvironment.h"
#include "app/PVNetworkManager.h"
#include "app/PVUIUtil.h"
#include "app/PVUtil.h"
#include "app/ScopeList.h"
#include "app/SignInGrantText.h"
#include "app/SignInPageURL.h"
#include "app/SignInPercentEncoding.h"
#include "platform/ui/SystemVersion.h"
#include "app/UIApplicationExtension.h"
#include "app/UIDeviceExtension.h"
#include "app/UIViewControllerExtension.h"
#include "app/Utils/IncomingJSON.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "app/Utils/Localized.h"
#include "platform/devicecheck/DeviceCheck.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Notification.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/passgate/AccessTokenMap.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/web/BrowserViewController.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr const char* kLoginSuccessNotification = "safariLoginSuccess";
constexpr const char* kPushReceivedNotification = "pushReceived";
constexpr const char* kPublicKeyItem = "publicKey";
constexpr const char* kSignInCompletedKey = "SignInComplted";
constexpr const char* kSignStartTimeKey = "SignStartTime";
// Another sign-in of the app's runs its requests: this one sends none.
constexpr const char* kSignInUnderWayReason = "Another sign-in is under way";
// Below this version the page is built with dark set to false, whatever the trait collection says.
constexpr int kDarkPageSystem = 12;
constexpr int kSignInSheetSystem = 13;

void showNetworkActivity(bool visible) {
  ui::Application::shared().setNetworkActivityIndicatorVisible(visible);
}

std::string failureReason(const std::optional<platform::Error>& error) {
  // A reply the server did not shape (a failure page, an empty body) says what failed, not how the
  // app read it.
  if (error && AccountsServerReply::isUnreadableReply(*error)) {
    return "The accounts server did not answer the sign-in";
  }
  // An absent error, as when the grant is answered with neither error nor reply, falls back to the
  // text of a default Error.
  return error.value_or(platform::Error()).localizedDescription();
}

// The expiry of a token that lives `lifetime` milliseconds from `now`; a sum past either end of
// the range saturates rather than overflows, whatever the signs of the two.
std::int64_t expiryAfter(std::int64_t now, std::int64_t lifetime) {
  std::int64_t expiry = 0;
  if (!__builtin_add_overflow(now, lifetime, &expiry)) return expiry;
  // A sum overflows only when both parts have the same sign, so the sign of lifetime alone tells
  // which end was passed. In the plain case 1,700,000,000,000 plus 3,600,000 gives
  // 1,700,003,600,000, one hour later.
  return lifetime > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

}  // namespace

// The timer's callback holds the screen weakly and would do nothing after this, but the timer
// itself would stay scheduled until its limit.
PVLoginSafariViewController::~PVLoginSafariViewController() { stopWaitingForPush(); }

std::shared_ptr<PVLoginSafariViewController> PVLoginSafariViewController::self() {
  return sharedAs<PVLoginSafariViewController>();
}

// The sheet.

void PVLoginSafariViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  // While true, the page may open and a redirect is accepted. postOAuth and the browser's finish
  // clear it, so that a later viewDidAppear does not open the page again.
  showSafari = true;
  const std::weak_ptr<PVLoginSafariViewController> weak = self();
  auto& center = platform::NotificationCenter::defaultCenter();
  // Both observers hold the screen weakly: a strong reference in the notification centre would
  // keep the screen alive and listening after it closed.
  loginObservation_ =
      center.addObserver(kLoginSuccessNotification, nullptr, [weak](const platform::Notification& note) {
        if (const auto screen = weak.lock()) screen->postOAuth(note);
      });
  pushObservation_ =
      center.addObserver(kPushReceivedNotification, nullptr, [weak](const platform::Notification& note) {
        if (const auto screen = weak.lock()) screen->pushReceived(note);
      });
}

void PVLoginSafariViewController::viewDidAppear(bool animated) {
  ui::ViewController::viewDidAppear(animated);
  if (!showSafari) {
    // Reached when the screen appears again after its browser was closed by hand. After a redirect
    // dismissSelf is not set by postOAuth, and the screen stays up for the exchange.
    if (dismissSelf) UIViewControllerExtension::closeScreen(self(), false);
    return;
  }
  const bool dark = platform::ui::SystemVersion::isAtLeast(kDarkPageSystem) &&
                    traitCollection().userInterfaceStyle == ui::UserInterfaceStyle::dark;
  const auto loginURL = SignInPageURL::build(PVUtil::shared()->appConfig(), dark);
  // The system's sign-in sheet needs both the flag and the system version; otherwise the page
  // opens in a browser that this screen presents itself. Only the second way fills navSafari,
  // which the closing code tests for.
  if (shouldUseASWebAuthenticationSession && platform::ui::SystemVersion::isAtLeast(kSignInSheetSystem)) {
    const auto runner = std::make_shared<PVASWebAuthenticationSession>();
    runner->dismissDelegate = self();
    runner->useASWebAuthenticationSession(loginURL);
  } else {
    presentLoginSafari(loginURL);
  }
}

void PVLoginSafariViewController::presentLoginSafari(const std::string& loginURL) {
  const auto url = platform::URL::make(loginURL);
  if (!url) return;
  const auto browser = std::make_shared<platform::web::BrowserViewController>(*url);
  browser->setDelegate(self());
  // Kept as a member because postOAuth and browserViewControllerDidFinish must close this
  // controller before they go on.
  navSafari = ui::NavigationController::withRootViewController(browser);
  navSafari->setNavigationBarHidden(true, false);
  navSafari->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
  present(navSafari, false);
}

void PVLoginSafariViewController::postOAuth(const platform::Notification& notification) {
  // Any app can open the scheme: a redirect after the first must not restart a running exchange.
  const auto app = AppDelegate::current();
  // Taken before the test of showSafari, so that a repeated redirect also has its overlay removed.
  // An accepted one hands it to redirectOverlay_, where it stays until uncover.
  const auto redirectOverlay = app ? app->takeRedirectOverlay() : PVUIUtil::LoadingScreen();
  if (!showSafari) return PVUIUtil::shared()->removeLoadingScreen(redirectOverlay);
  showSafari = false;
  redirectOverlay_ = redirectOverlay;
  const auto& info = *notification.userInfo;
  const auto accessToken = IncomingJSON::string(info, "access_token");
  auto namedServer = IncomingJSON::string(info, "accounts-server");
  const auto location = IncomingJSON::string(info, "location");
  const auto config = PVUtil::shared()->appConfig();
  // This configuration uses its own base URL in place of the server the redirect names. A redirect
  // that names none is not helped by this: namedServer stays empty and the sign-in fails below.
  if (namedServer && config == PVConfiguration::LocalAf) namedServer = config.accountsBaseURL();
  // The named server receives the device's key and push token: only the configuration's own
  // accounts servers are trusted with them.
  const auto serviceURL =
      namedServer ? PVEnvironment::shared().accountsServer(config, *namedServer) : std::nullopt;
  const bool usable = accessToken && location && serviceURL;
  // The values are copied into the closure, since the browser's closing may end after this
  // notification is gone. All three must be present, or the exchange is not started and
  // loginFailed runs in its place.
  const auto next = [weak = std::weak_ptr(self()), usable, accessToken, serviceURL, location] {
    const auto screen = weak.lock();
    if (!screen) return;
    if (usable) return screen->postToken(*accessToken, *serviceURL, *location);
    screen->loginFailed(std::string());
  };
  // The browser goes first: a screen that still presents it could show neither the overlay nor an
  // alert.
  if (navSafari && navSafari->presentingViewController()) {
    return UIViewControllerExtension::closeScreen(navSafari, true, next);
  }
  // With no browser on show, as after the sign-in sheet, there is nothing to wait for and the
  // exchange starts at once.
  next();
}

void PVLoginSafariViewController::browserViewControllerDidFinish(platform::web::BrowserViewController&) {
  // Both flags are set before anything closes: closing the browser can make this screen appear
  // again, and viewDidAppear must then close it and not open a new page.
  showSafari = false;
  dismissSelf = true;
  if (!navSafari) return UIViewControllerExtension::closeScreen(self(), false);
  UIViewControllerExtension::closeScreen(navSafari, true, [weak = std::weak_ptr(self())] {
    if (const auto screen = weak.lock()) UIViewControllerExtension::closeScreen(screen, false);
  });
}

// A request's card that came over the sign-in stays: the sheet's Cancel closes the sign-in alone.
void PVLoginSafariViewController::didDismiss() { UIViewControllerExtension::closeScreen(self(), true); }

// The exchange.

void PVLoginSafariViewController::cover() {
  // The new overlay goes up before the old one comes down, so the view is not bare in between.
  // However often this is called, one exchange overlay remains.
  const auto previous = std::exchange(exchangeOverlay_, PVUIUtil::shared()->showLoadingScreen(view()));
  PVUIUtil::shared()->removeLoadingScreen(previous);
}

void PVLoginSafariViewController::uncover() {
  // Each handle is emptied as it is handed over, so a second call has no overlay of this sign-in
  // left to remove.
  PVUIUtil::shared()->removeLoadingScreen(std::exchange(exchangeOverlay_, {}));
  PVUIUtil::shared()->removeLoadingScreen(std::exchange(redirectOverlay_, {}));
}

// Finds the public key to send with the grant. A kept key is used again, so the device makes a
// pair only when it has none. The private half is needed later: getOAuthToken decrypts the push
// data with the pair of the same configuration.
void PVLoginSafariViewController::postToken(const std::string& accessToken, const std::string& serviceURL,
                                            const std::string& location) {
  cover();
  auto publicKey = KVKeyChainWrapper::stringForKey(kPublicKeyItem);
  if (!publicKey) {
    // A new pair replaces the keys the accounts server knows this device by: only when none is kept.
    if (!KVKeyChainWrapper::isMissing(kPublicKeyItem)) return loginFailed(kUnreadablePublicKeyReason);
    auto keyPair = DeviceKeyPair::configured(PVUtil::shared()->appConfig());
    keyPair.generateKeyPairRSA();
    publicKey = keyPair.getPublicKeyAsBase64ForJavaServer();
    if (!publicKey) return loginFailed(kNoPublicKeyReason);
    KVKeyChainWrapper::setString(*publicKey, kPublicKeyItem);
  }
  requestGrantToken(accessToken, serviceURL, location, *publicKey);
}

void PVLoginSafariViewController::requestGrantToken(const std::string& accessToken,
                                                    const std::string& serviceURL,
                                                    const std::string& location,
                                                    const std::string& oauthpub) {
  // Clears what an earlier attempt left behind: its timer could fail this run, and its early push
  // would be taken for the answer to the new grant.
  stopWaitingForPush();
  grantState_ = GrantState::none;
  earlyPushInfo_.reset();
  const auto util = PVUtil::shared();
  const auto pushToken = util->signInPushToken();
  // Without a push token no grant is sent. The two alerts tell apart a token that arrived but
  // could not be stored and one that is not there at all.
  if (!pushToken) {
    uncover();
    // Its OK leads out of the sign-in, which shows nothing of its own to go on with.
    const auto top = UIApplicationExtension::topViewController(self());
    if (util->holdsUnstoredDeviceToken()) {
      return UIViewControllerExtension::showAlert(top, UIViewControllerExtension::pushTokenNotStoredTitle(),
                                                  UIViewControllerExtension::pushTokenNotStoredMessage(),
                                                  closingSignIn(), nullptr);
    }
    UIViewControllerExtension::showAlert(top, std::string(), "Check your network connectivity", closingSignIn(),
                                         nullptr);
    return;
  }
  // signInChange would hand back a change that is still held, so an earlier attempt's is ended
  // first and this run begins its own. Getting none then means that another sign-in holds the key.
  if (const auto earlier = std::exchange(signingIn_, nullptr)) earlier->end();
  if (!signInChange()) return loginFailed(kSignInUnderWayReason);
  const auto& device = ui::Application::shared().device();
  const auto grantText =
      SignInGrantText::build(util->appConfig(),
                             {*pushToken, oauthpub, util->currentTimeMillis(), device.systemVersion,
                              device.name, UIDeviceExtension::modelName()},
                             accessToken);
  // Set before the request leaves, and before the attestation is asked for: a push that comes
  // ahead of the reply is then kept, while in the state none it would be dropped.
  grantState_ = GrantState::sent;
  const auto& deviceCheck = platform::devicecheck::DeviceCheck::current();
  if (!deviceCheck.isSupported()) return makePostRequest(*signingIn_, serviceURL, grantText, location);
  // The closure shares ownership of the change, because makePostRequest takes it by reference and
  // signingIn_ may have been emptied by the time the attestation answers. A missing attestation
  // token does not stop the sign-in; the grant then goes out without it.
  deviceCheck.generateToken([weak = std::weak_ptr(self()), change = signingIn_, serviceURL, grantText, location](
                                std::optional<platform::Data> token, std::optional<platform::Error>) {
    // The attestation answers on its own thread, and the grant goes out from there.
    auto screen = weak.lock();
    if (!screen) return;
    screen->makePostRequest(
        *change, serviceURL, token ? SignInGrantText::withDeviceVerifyToken(grantText, *token) : grantText, location);
    // The screen belongs to the main thread: its last reference must not go here.
    platform::DispatchQueue::main()->async([screen = std::move(screen)] {});
  });
}

void PVLoginSafariViewController::makePostRequest(ChangesUnderWay::Change& change, const std::string& serviceURL,
                                                  const std::string& accessURL, const std::string& location) {
  // The grant text is the part of the address after the server's slash, and the body is an empty
  // JSON value: what the server gets from this call's arguments is in the address.
  PVNetworkManager::shared()->POSTusingQuery(
      change, serviceURL + "/" + accessURL, nlohmann::json(), {},
      [weak = std::weak_ptr(self()), serviceURL, location](std::optional<nlohmann::json> reply,
                                                           std::optional<platform::Error> error) {
        const auto screen = weak.lock();
        if (!screen) return;
        if (error || !reply) {
          // Back to none before the alert, so that a push arriving late for this failed grant is
          // ignored.
          screen->grantState_ = GrantState::none;
          // The sign-in screen shows nothing of its own: without the alert a person could not leave it.
          return screen->loginFailed(failureReason(error));
        }
        screen->handleGrantReply(serviceURL, location, *reply);
      });
}

void PVLoginSafariViewController::handleGrantReply(const std::string& serviceURL, const std::string& location,
                                                   const nlohmann::json& reply) {
  auto& defaults = platform::UserDefaults::standard();
  defaults.set(platform::PropertyValue(PVUtil::shared()->currentTimeMillis()), kSignStartTimeKey);
  defaults.synchronize();
  // Starts from an empty record, so that no field of an earlier attempt can end up in this
  // account. The server and location are noted now because the later requests and the stored user
  // need them.
  newUserDetails = StorageHelper();
  newUserDetails.oauthPublicKey = IncomingJSON::string(reply, "gd_tok");
  newUserDetails.baseURL = serviceURL;
  newUserDetails.dclLocation = location;
  // The push data is taken from the first place that has it: the reply itself, then a push that
  // came before the reply. Only when both lack it does the screen wait, for at most
  // kPushWaitLimit.
  if (const auto* pushInfo = IncomingJSON::object(reply, "push_info")) return startExchange(*pushInfo);
  if (const auto early = std::exchange(earlyPushInfo_, nullptr)) return startExchange(*early);
  waitForPush();
}

void PVLoginSafariViewController::waitForPush() {
  grantState_ = GrantState::awaitingPush;
  pushWait_ = platform::Timer::scheduledTimer(
      kPushWaitLimit, false, [weak = std::weak_ptr(self())](platform::Timer&) {
        const auto screen = weak.lock();
        // The timer may fire just as the push is handled. Unless the screen is still waiting, the
        // firing is stale and must not fail an exchange that has begun.
        if (!screen || screen->grantState_ != GrantState::awaitingPush) return;
        screen->grantState_ = GrantState::none;
        screen->loginFailed(kNoPushReason);
      });
}

void PVLoginSafariViewController::stopWaitingForPush() {
  // Emptying the member first makes a repeated call harmless, which matters because the
  // destructor, a new grant and startExchange all call this.
  if (const auto timer = std::exchange(pushWait_, nullptr)) timer->invalidate();
}

void PVLoginSafariViewController::pushReceived(const platform::Notification& notification) {
  switch (grantState_) {
    case GrantState::sent:
      // The push overtook the grant's reply: the reply takes it up.
      if (!earlyPushInfo_) earlyPushInfo_ = notification.userInfo;
      return;
    case GrantState::awaitingPush:
      return startExchange(*notification.userInfo);
    // No grant is open, or its data is already in use: a further push must not start a second
    // exchange beside the running one.
    case GrantState::none:
    case GrantState::exchanging:
      return;
  }
}

void PVLoginSafariViewController::startExchange(const nlohmann::json& pushInfo) {
  stopWaitingForPush();
  // Closes the door to further pushes before the requests start. The state stays like this until
  // the next requestGrantToken resets it.
  grantState_ = GrantState::exchanging;
  getOAuthToken(pushInfo);
}

void PVLoginSafariViewController::getOAuthToken(const nlohmann::json& pushInfo) {
  const auto config = PVUtil::shared()->appConfig();
  const auto keyPair = DeviceKeyPair::configured(config);
  const auto encryptedSecret = IncomingJSON::string(pushInfo, "gd_cs");
  const auto encryptedCode = IncomingJSON::string(pushInfo, "gd_t");
  const auto rtHash = IncomingJSON::string(pushInfo, "gd_rh");
  // The push must bring three texts: gd_cs and gd_t are encrypted, gd_rh is sent on as it came. If
  // one is missing, no request is made.
  if (!encryptedSecret || !encryptedCode || !rtHash) return loginFailed(kUnreadablePushReason);
  const auto decrypt = [&keyPair](const std::string& base64) -> std::optional<std::string> {
    const auto bytes = platform::Base64::decode(base64);
    // Text that is not Base64 and bytes that the key cannot decrypt both give an empty result, so
    // the caller has one failure to test for.
    return bytes ? keyPair.decryptUsingPrivateKeyWithData(*bytes) : std::nullopt;
  };
  const auto code = decrypt(*encryptedCode);
  // The secret is decrypted only once the code has been: without the code the exchange fails
  // anyway.
  const auto secret = code ? decrypt(*encryptedSecret) : std::nullopt;
  if (!code || !secret) return loginFailed(kUnreadablePushReason);

  showNetworkActivity(true);
  const nlohmann::json params = {{"grant_type", "authorization_code"},
                                 {"client_id", config.oauthClientID()},
                                 {"client_secret", SignInPercentEncoding::encode(*secret)},
                                 {"redirect_uri", config.urlScheme()},
                                 {"rt_hash", *rtHash},
                                 {"code", *code}};
  // Normally the change begun by requestGrantToken, which runs on through the whole sign-in. Its
  // absence means the run was ended and the key is taken by another.
  const auto change = signInChange();
  if (!change) return loginFailed(kSignInUnderWayReason);
  PVNetworkManager::shared()->POSTusingQuery(
      *change, NSObjectExtension::getURL(PVAPIMethods::oauthToken(), newUserDetails.baseURL), params, {},
      [weak = std::weak_ptr(self()), secret = *secret](std::optional<nlohmann::json> reply,
                                                       std::optional<platform::Error> error) {
        // Switched off before the screen is looked up, so the indicator also goes out when the
        // screen has closed meanwhile.
        showNetworkActivity(false);
        const auto screen = weak.lock();
        if (!screen) return;
        if (error) return screen->loginFailed(failureReason(error));
        const auto refreshToken = reply ? IncomingJSON::string(*reply, "refresh_token") : std::nullopt;
        const auto metaText = reply ? PVNetworkManager::replyHeader(*reply, "X-Location-Meta") : std::nullopt;
        const auto meta = metaText ? platform::Base64::decode(*metaText) : std::nullopt;
        // Only the refresh token and the decoded X-Location-Meta header are used from this reply.
        // A header that is absent and one that is not Base64 fail alike.
        if (!refreshToken || !meta) return screen->loginFailed("NO DCL LOCATION");
        screen->postOAuthSecret(secret, *refreshToken, *meta);
      });
}

void PVLoginSafariViewController::postOAuthSecret(const std::string& decryptedCS,
                                                  const std::string& refreshToken,
                                                  const platform::Data& locationMeta) {
  const auto util = PVUtil::shared();
  const auto config = util->appConfig();
  showNetworkActivity(true);
  // The access token the app goes on to use comes from this second request, which trades the
  // refresh token for one with all scopes of the configuration.
  const nlohmann::json params = {{"grant_type", "refresh_token"},
                                 {"client_id", config.oauthClientID()},
                                 {"client_secret", SignInPercentEncoding::encode(decryptedCS)},
                                 {"refresh_token", refreshToken},
                                 {"scope", ScopeList::joined(util->getAllScopes(config))}};
  const auto change = signInChange();
  if (!change) return loginFailed(kSignInUnderWayReason);
  PVNetworkManager::shared()->POSTusingQuery(
      *change, NSObjectExtension::getURL(PVAPIMethods::oauthToken(), newUserDetails.baseURL), params, {},
      [weak = std::weak_ptr(self()), decryptedCS, refreshToken, locationMeta](
          std::optional<nlohmann::json> reply, std::optional<platform::Error> error) {
        showNetworkActivity(false);
        const auto screen = weak.lock();
        if (!screen) return;
        if (error) return screen->loginFailed(failureReason(error));
        const auto accessToken = reply ? IncomingJSON::string(*reply, "access_token") : std::nullopt;
        const auto expiresIn = reply ? IncomingJSON::integer(*reply, "expires_in") : std::nullopt;
        // The lifetime is required along with the token, since the stored token's expiry is
        // computed from it. It is added to a time in milliseconds unchanged, so it must be in that
        // unit.
        if (!accessToken || !expiresIn) return screen->loginFailed("NO ACCESS TOKEN");
        screen->fetchProfileDetails(*accessToken, refreshToken, *expiresIn, locationMeta, decryptedCS);
      });
}

void PVLoginSafariViewController::fetchProfileDetails(const std::string& accessToken,
                                                      const std::string& refreshToken, std::int64_t expiresIn,
                                                      const platform::Data& locationMeta,
                                                      const std::string& decryptedCS) {
  // Tested here although only the registration and the stored user need it: a sign-in that could
  // not be completed stops before another request.
  if (!PVUtil::shared()->deviceToken()) return loginFailed("user info - no device token");
  showNetworkActivity(true);
  const PVNetworkAttachments attachments = {
      {PVNetworkParams::headers, {{"Authorization", "Kelo-oauthtoken " + accessToken}}}};
  const auto change = signInChange();
  if (!change) return loginFailed(kSignInUnderWayReason);
  PVNetworkManager::shared()->POSTusingQuery(
      *change, NSObjectExtension::getURL(PVAPIMethods::userInfo(), newUserDetails.baseURL), nlohmann::json(),
      attachments,
      [weak = std::weak_ptr(self()), accessToken, refreshToken, expiresIn, locationMeta, decryptedCS](
          std::optional<nlohmann::json> reply, std::optional<platform::Error> error) {
        showNetworkActivity(false);
        const auto screen = weak.lock();
        if (!screen) return;
        if (error) return screen->loginFailed(failureReason(error));
        const auto user = reply.value_or(nlohmann::json());
        const auto kuid = IncomingJSON::integer(user, "KUID");
        const auto email = IncomingJSON::string(user, "Email");
        const auto displayName = IncomingJSON::string(user, "Display_Name");
        // The account's number, address and display name are required; first and last name may be
        // absent. The test comes before any of them is written, so newUserDetails never holds half
        // a profile.
        if (!kuid || !email || !displayName) return screen->loginFailed(kNoUserDetailsReason);

        auto& details = screen->newUserDetails;
        details.userEmail = email;
        details.displayName = displayName;
        details.firstName = IncomingJSON::string(user, "First_Name");
        details.lastName = IncomingJSON::string(user, "Last_Name");
        // The server sends a number while the app knows accounts by text: 6001 becomes "6001", the
        // form finishSignIn compares with the saved users.
        details.kuid = std::to_string(*kuid);
        const auto util = PVUtil::shared();
        details.accessTokenData = platform::passgate::AccessTokenMap::encode(
            {ScopeList::joined(util->appConfig().scopes()), accessToken,
             expiryAfter(util->currentTimeMillis(), expiresIn)});
        details.refreshToken = refreshToken;
        details.xLocationMeta = locationMeta;
        details.clientSecret = decryptedCS;
        screen->finishSignIn(accessToken);
      });
}

void PVLoginSafariViewController::finishSignIn(const std::string& accessToken) {
  const auto handler = PVUserHandler::shared();
  // Filled by fetchProfileDetails just before this call, which is why it is read without a test.
  const auto& kuid = *newUserDetails.kuid;
  const auto saved = handler->getAllSavedUsers();
  // If there is no list of saved users, the account counts as new and goes through registration.
  const bool known =
      saved && std::any_of(saved->begin(), saved->end(),
                           [&kuid](const std::shared_ptr<PVUser>& user) { return user->kuid == kuid; });
  if (!known) return registerDevice(accessToken);
  // The account is signed in on this phone already: it only becomes current again.
  handler->setCurrentUserKuid(kuid);
  cover();
  syncAndShowSignedIn();
}

void PVLoginSafariViewController::registerDevice(const std::string& accessToken) {
  if (!PVUtil::shared()->deviceToken()) return loginFailed("no device token");
  const auto change = signInChange();
  if (!change) return loginFailed(kSignInUnderWayReason);
  // The server must accept the device before anything is stored, so a failed registration leaves
  // no account behind on the phone.
  PVDeviceAPIHandler::shared()->registerCurrentDevice(
      *change, accessToken, newUserDetails.baseURL.value_or(""),
      [weak = std::weak_ptr(self())](std::optional<nlohmann::json>, std::optional<platform::Error> error) {
        const auto screen = weak.lock();
        if (!screen) return;
        if (error) return screen->loginFailed(failureReason(error));
        screen->storeNewAccount();
      });
}

void PVLoginSafariViewController::storeNewAccount() {
  const auto& details = newUserDetails;
  const auto handler = PVUserHandler::shared();
  // The tokens go into the keychain first. If that fails, the sign-in stops here, with no
  // completed mark, no saved user and no change of the current account.
  if (!details.accessTokenData || !handler->setUserDataInKeyChain(details, *details.accessTokenData)) {
    return loginFailed(kNotStoredReason);
  }
  KVKeyChainWrapper::setBool(true, kSignInCompletedKey);
  PVUser user(*details.kuid);
  user.profile = std::make_shared<PVProfile>();
  user.profile->firstName = details.firstName;
  user.profile->lastName = details.lastName;
  user.profile->displayName = details.displayName;
  user.userEmail = details.userEmail;
  user.baseURL = details.baseURL;
  user.APNSToken = PVUtil::shared()->deviceToken();
  user.save();
  // Made current only after it is saved, so that the current account's id does not point at a user
  // without a record.
  handler->setCurrentUserKuid(user.kuid);
  syncAndShowSignedIn();
}

// The change that all requests of this sign-in run under, begun on first use. It is null while
// another sign-in holds the key, so callers must test it. The pointer is borrowed from signingIn_:
// use it at once and do not keep it.
ChangesUnderWay::Change* PVLoginSafariViewController::signInChange() {
  if (!signingIn_) signingIn_ = PVUIUtil::shared()->changesUnderWay().begin(ChangesUnderWay::signIn(), nullptr);
  return signingIn_.get();
}

void PVLoginSafariViewController::syncAndShowSignedIn() {
  // The sign-in's changes are made: what follows only reads.
  if (const auto made = std::exchange(signingIn_, nullptr)) made->end();
  const auto app = AppDelegate::current();
  if (!app) return;
  // The account signed in, which it made current.
  app->launchSync(
      newUserDetails.kuid.value_or(""),
      [weakApp = std::weak_ptr(app), weak = std::weak_ptr(self())] {
        // The overlay is lifted if the screen still exists, but the app moves to its next screen
        // either way, as the account is already in place.
        if (const auto screen = weak.lock()) screen->uncover();
        if (const auto app = weakApp.lock()) app->showRelevantScreen();
      },
      // The account is stored and current, but the first screen is chosen by what the refresh
      // brings: the sign-in waits for it, with a way to ask again.
      [weak = std::weak_ptr(self())](const platform::Error& error) {
        const auto screen = weak.lock();
        if (!screen) return;
        screen->uncover();
        UIViewControllerExtension::showPopUpAlert(
            UIApplicationExtension::topViewController(screen), Localized::string("PV_signin_refreshFailure"),
            error.localizedDescription(), nullptr, Localized::string("Common_tryAgain"), std::nullopt,
            [weak] {
              const auto screen = weak.lock();
              if (!screen) return;
              // The failure took the overlay away, so it is put back before the refresh is asked
              // for again. Only the refresh is repeated, not the sign-in's requests.
              screen->cover();
              screen->syncAndShowSignedIn();
            },
            nullptr);
      });
}

UIViewControllerExtension::AlertHandler PVLoginSafariViewController::closingSignIn() {
  // Held weakly, as an alert left open must not keep a closed sign-in alive; its OK then does
  // nothing.
  return [weak = std::weak_ptr(self())](ui::AlertAction&) {
    if (const auto screen = weak.lock()) UIViewControllerExtension::closeScreen(screen, true);
  };
}

// The change is ended first, so that a new sign-in can begin while the alert is still open. The
// overlays go before the alert, which would otherwise share the screen with them.
void PVLoginSafariViewController::loginFailed(const std::optional<std::string>& reason) {
  if (const auto failed = std::exchange(signingIn_, nullptr)) failed->end();
  uncover();
  // Over whatever came over the sign-in meanwhile, which the sign-in cannot present over.
  UIViewControllerExtension::showAlert(UIApplicationExtension::topViewController(self()), reason, "Login failed",
                                       closingSignIn(), nullptr);
}

}  // namespace keyvant
