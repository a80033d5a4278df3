#include "app/AppDelegate.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "KAnalytics/common/KAnalytics.h"
#include "app/AnalyticsFacade.h"
#include "app/AppInstallation.h"
#include "app/KAnalyticsExtension.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/MultiUserUtil/UserNotifications.h"
#include "app/PVAccountChooserViewController.h"
#include "app/PVAnalyticsFeedbackTheme.h"
#include "app/PVAnalyticsSettingsTheme.h"
#include "app/PVAnalyticsTheme.h"
#include "app/PVAnalyticsUserConsentScreenTheme.h"
#include "app/PVBiometricViewController.h"
#include "app/PVDeviceAPIHandler.h"
#include "app/PVInitialViewController.h"
#include "app/PVMFAOptionsViewController.h"
#include "app/PVNotification.h"
#include "app/PVPushVerifyViewController.h"
#include "app/PVTabBarController.h"
#include "app/PVUIUtil.h"
#include "app/PVUtil.h"
#include "app/PVUtilAppBuild.h"
#include "app/ReplyMember.h"
#include "app/RequestScreens.h"
#include "app/SignOutHandOver.h"
#include "app/UIApplicationExtension.h"
#include "app/UIStoryboardExtension.h"
#include "app/UIViewControllerExtension.h"
#include "app/UIWindowExtension.h"
#include "app/Utils/IncomingJSON.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "app/Utils/Localized.h"
#include "platform/crypto/Hex.h"
#include "platform/foundation/BoundedJSON.h"
#include "platform/foundation/JSONText.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/UserActivity.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/passgate/KPassgate.h"
#include "platform/searchindex/SearchableIndex.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace keyvant {
namespace {

constexpr const char* kSignInCompletedKey = "SignInComplted";
constexpr const char* kPasscodeEnabledKey = "isPassCodeEnabled";
constexpr const char* kAlertCategory = "ALERT_PUSH";
// The scene of the browser sign-in, the one observer of the sign-in redirect.
constexpr const char* kSignInScene = "PVLoginSafariViewController_N";

bool passcodeEnabled() { return KVKeyChainWrapper::boolForKey(kPasscodeEnabledKey); }

// A route behind the lock runs in the window's queue: the shell it swaps in comes at once, so that
// what waits after it goes over that shell and not over the one it replaces.
PVUIUtil::RootSwap rootSwapFor(bool gated) {
  return gated ? PVUIUtil::RootSwap::now : PVUIUtil::RootSwap::queued;
}

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

std::optional<std::string> valueOf(const RoutingQuery::RequestDictionary& request, const std::string& key) {
  const auto found = request.find(key);
  if (found == request.end()) return std::nullopt;
  return found->second;
}

// What tells one request from another: its token id, else (an other-options request) all it holds.
std::string requestKey(const RoutingQuery::RequestDictionary& request) {
  if (const auto token = valueOf(request, "tokenid")) return "tokenid " + *token;
  return platform::JSONText::of(nlohmann::json(request));
}

std::string linkKey(const std::string& url) { return "link " + url; }

// The title a screen a link or quick action leads to is known by.
const char* titleKeyOf(AppDelegate::Target target) {
  switch (target) {
    case AppDelegate::Target::switchAccounts:
      return "PV_wayIn_accounts";
    case AppDelegate::Target::sessions:
      return "Sessions_title";
    case AppDelegate::Target::recentActivity:
      return "Tab_alerts";
    case AppDelegate::Target::devices:
      return "Devices_title";
    case AppDelegate::Target::codes:
      return "Tab_authenticator";
    case AppDelegate::Target::relevant:
      return "Tab_home";
  }
  return "Tab_home";
}

// The request a card on screen answers; none for any other screen.
std::optional<std::string> shownRequestKey(const platform::ui::ViewController& screen) {
  if (const auto* approval = dynamic_cast<const PVPushVerifyViewController*>(&screen)) {
    if (approval->pushInfo.empty() && approval->inAppPushInfo) return linkKey(*approval->inAppPushInfo);
    return requestKey(approval->pushInfo);
  }
  if (const auto* options = dynamic_cast<const PVMFAOptionsViewController*>(&screen))
    return requestKey(options->pushInfo);
  return std::nullopt;
}

// A quick action handed over in the launch options as {"type": ..., "localizedTitle": ...}.
std::optional<platform::ui::ShortcutItem> launchShortcutItem(const nlohmann::json& launchOptions) {
  const auto* item =
      IncomingJSON::object(launchOptions, platform::ui::Application::kLaunchOptionsShortcutItemKey);
  const auto type = item ? IncomingJSON::string(*item, "type") : std::nullopt;
  if (!type) return std::nullopt;
  return platform::ui::ShortcutItem{
      *type, IncomingJSON::string(*item, "localizedTitle").value_or(""), {}, {}, {}};
}

// Whether a browser sign-in is on screen in the key window, to receive the redirect.
bool signInScreenIsShown() {
  const auto window = platform::ui::Application::shared().keyWindow();
  for (auto screen = window ? window->rootViewController() : nullptr; screen;
       screen = screen->presentedViewController()) {
    if (screen->storyboardIdentifier() == kSignInScene) return true;
  }
  return false;
}

}  // namespace

std::shared_ptr<AppDelegate> AppDelegate::current() {
  return std::dynamic_pointer_cast<AppDelegate>(platform::ui::Application::shared().delegate());
}

AppDelegate::AppDelegate() : AppDelegate(std::make_shared<AnalyticsFacade>()) {}

AppDelegate::AppDelegate(std::shared_ptr<AnalyticsFacade> analytics)
    : analytics_(std::move(analytics)), road_(FrontRoad::make([this] { return window_; })) {
  AnalyticsFacade::setShared(analytics_);
  AppInstallation::install();
  PVUtil::shared()->setBuild(std::make_shared<PVUtilAppBuild>());
}

// Start-up.

bool AppDelegate::didFinishLaunching(platform::ui::Application& application,
                                     const nlohmann::json& launchOptions) {
  registrationFailureSaid_ = false;
  application.registerForRemoteNotifications();
  application.setApplicationIconBadgeNumber(0);

  auto& defaults = platform::UserDefaults::standard();
  // A store that cannot be read now tells no first launch from a later one: nothing is cleared on it.
  const bool firstLaunch = defaults.holdsKey("APP_NAME") == false;
  if (firstLaunch) {
    defaults.set(platform::PropertyValue(true), "AuthSyncEnable");
    // A reinstalled app starts without the accounts an earlier installation left in the keychain;
    // settings lost to an unreadable store are no reinstall, and the accounts stay.
    if (!defaults.hasSetAsideStore()) {
      platform::passgate::KPassgate::clearSSODetailsForFirstLaunch();
      KVKeyChainWrapper::removeAllItems();
    }
    defaults.set(platform::PropertyValue("Keyvant"), "APP_NAME");
    defaults.synchronize();
  }

  setApp(PVConfiguration::LiveMDM);
  requestPermissionForAPNS();

  // The app group outlives an installation; the accounts the extension signed out did not.
  if (firstLaunch) SignOutHandOver::forgetAll();
  // Before the accounts are read: an account the extension signed out is not brought back.
  road_->returning();
  followSignOutsLeftWhileInFront();
  auto currentUser = PVUserHandler::shared()->getCurrentUser();
  if (!currentUser && KVKeyChainWrapper::boolForKey(kSignInCompletedKey))
    currentUser = recoverMissingAccount();
  showFirstScreen(currentUser, launchOptions);
  return true;
}

void AppDelegate::followSignOutsLeftWhileInFront() {
  signOutsLeft_ = platform::NotificationCenter::phoneWide().addObserver(
      SignOutHandOver::kLeftNotification, nullptr,
      [weak = std::weak_ptr(road_)](const platform::Notification&) {
        platform::DispatchQueue::main()->async([weak] {
          // An app in the background runs none of its code: it takes them as it comes to the front.
          const auto road = weak.lock();
          if (!road || platform::ui::Application::shared().applicationState() !=
                           platform::ui::ApplicationState::active)
            return;
          road->returning();
          road->returned();
        });
      });
}

std::shared_ptr<PVUser> AppDelegate::recoverMissingAccount() {
  const auto handler = PVUserHandler::shared();
  if (const auto saved = handler->getAllSavedUsers(); saved && !saved->empty()) return nullptr;
  const auto migrated = handler->migrateKeychainData();
  if (!migrated) {
    // Accounts that cannot be read now may well be there: the next launch looks again.
    if (!PVUserHandler::accountsCannotBeReadNow()) KVKeyChainWrapper::setBool(false, kSignInCompletedKey);
    return nullptr;
  }
  migrated->isMigrated = true;
  migrated->save();
  // The signed-in choice that follows reads the current account.
  handler->setCurrentUserKuid(migrated->kuid);
  return migrated;
}

void AppDelegate::showFirstScreen(const std::shared_ptr<PVUser>& currentUser,
                                  const nlohmann::json& launchOptions) {
  if (KVKeyChainWrapper::boolForKey(kSignInCompletedKey)) {
    if (currentUser) analytics_->checkForAppUpdate([](std::optional<nlohmann::json>) {});
    // With a current account or without: nothing of any account, the chooser included, shows before
    // the owner has passed the lock.
    return openSignedInLaunchTarget(launchOptions);
  }
  if (platform::UserDefaults::standard().boolForKey(kGuestUserKey))
    return PVUIUtil::shared()->showGuestUserTabbar();
  showSigninStart();
}

void AppDelegate::openSignedInLaunchTarget(const nlohmann::json& launchOptions) {
  const bool passcode = passcodeEnabled();
  const auto* payload =
      IncomingJSON::object(launchOptions, platform::ui::Application::kLaunchOptionsRemoteNotificationKey);
  // A push nested too deep to copy opens nothing, like a launch without one.
  if (payload && platform::BoundedJSON::withinDepth(*payload)) {
    return openLaunchNotification(*payload, passcode);
  }
  if (const auto item = launchShortcutItem(launchOptions)) {
    return runGated(passcode, [weak = weak_from_this(), item = *item, swap = rootSwapFor(passcode)] {
      if (const auto self = weak.lock()) self->handleQuickActions(item, swap);
    });
  }
  if (passcode) return lockApp();
  showRelevantScreen();
}

void AppDelegate::openLaunchNotification(const nlohmann::json& payload, bool passcode) {
  // The same routes as a push that arrives while the app runs.
  if (passcode) {
    lockApp();
    return routeRemoteNotification(payload, true);
  }
  routeRemoteNotification(payload, false);
  leavePlaceholderOnceUncovered();
}

void AppDelegate::leavePlaceholderOnceUncovered() {
  if (!window_) return;
  // A push that opens nothing, or a card that goes without leading on (closed unanswered, another
  // service's approval), must not leave the user on the empty placeholder.
  const auto leave = [weak = weak_from_this(), placeholder = std::weak_ptr(window_->rootViewController())] {
    const auto self = weak.lock();
    if (!self || !self->window_) return;
    if (self->window_->rootViewController() == placeholder.lock()) {
      if (self->screenOverRoot()) return;
      self->showRelevantScreen();
    }
    self->placeholderCovered_.invalidate();
  };
  if (!screenOverRoot()) return leave();
  placeholderCovered_ = platform::NotificationCenter::defaultCenter().addObserver(
      platform::ui::Window::kDidDismissNotification, window_.get(), [leave](const platform::Notification&) { leave(); });
}

void AppDelegate::setApp(PVConfiguration forConfig) {
  PVUtil::shared()->initilialise(forConfig);
  kanalytics::KAnalytics::setCustomEventsProtocolHook(&KAnalytics::setCustomEventsProtocol);
  analytics_->initializeWithVerbose(false);
  analytics_->setTheme(std::make_shared<PVAnalyticsTheme>());
  analytics_->setSettingsTheme(std::make_shared<PVAnalyticsSettingsTheme>());
  analytics_->setFeedbackTheme(std::make_shared<PVAnalyticsFeedbackTheme>());
  analytics_->setUserConsentTheme(std::make_shared<PVAnalyticsUserConsentScreenTheme>());
}

void AppDelegate::requestPermissionForAPNS() {
  platform::notifications::AuthorizationOptions options;
  options.badge = true;
  options.sound = true;
  options.alert = true;
  platform::notifications::UserNotificationCenter::current().requestAuthorization(
      options, [weak = weak_from_this()](bool, std::optional<platform::Error>) {
        platform::DispatchQueue::main()->async([weak] {
          const auto self = weak.lock();
          if (!self) return;
          platform::ui::Application::shared().registerForRemoteNotifications();
          self->configureUserNotificationsCenter();
        });
      });
}

void AppDelegate::configureUserNotificationsCenter() {
  platform::notifications::NotificationAction allow{
      PVNotification::kAllowAction, Localized::string("PV_MFA_verify_allow"), {}};
  platform::notifications::NotificationAction deny{
      PVNotification::kDenyAction, Localized::string("PV_MFA_verify_deny"), {}};
  deny.options.destructive = true;
  platform::notifications::UserNotificationCenter::current().setNotificationCategories(
      {{PVNotification::kCategory, {allow, deny}}});
}

void AppDelegate::showRelevantScreen(PVUIUtil::RootSwap swap) {
  const auto ui = PVUIUtil::shared();
  if (const auto user = PVUserHandler::shared()->getCurrentUser()) {
    const bool hasMode = user->modePref >= 0 && user->modePref <= 2;
    if (!hasMode) {
      return user->skippedBasicPromotion ? ui->showTabbarController(swap)
                                         : ui->showBasicPromotionController();
    }
    return !user->isRecovery || user->skippedSecondaryPromotion ? ui->showTabbarController(swap)
                                                                : ui->showSecondaryConfiguration();
  }
  if (const auto saved = PVUserHandler::shared()->getAllSavedUsers(); saved && !saved->empty()) {
    return ui->showAccountChooserIfNeeded(swap);
  }
  if (platform::UserDefaults::standard().boolForKey(kGuestUserKey)) {
    ui->showGuestUserTabbar(swap);
  } else {
    showSigninStart();
  }
  platform::ui::Application::shared().setShortcutItems({});
}

void AppDelegate::launchSync(const std::string& kuid, std::function<void()> onSuccess,
                             std::function<void(const platform::Error& error)> onFailure) {
  // An account that left has nothing to refresh, and its token would only end a session again.
  const auto user = kuid.empty() ? nullptr : PVUserHandler::shared()->getUser(kuid);
  if (!user) return;
  PVDeviceAPIHandler::shared()->launchSync(
      user->baseURL, kuid, false,
      [onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)](
          std::optional<nlohmann::json> reply, std::optional<platform::Error> error, const std::string& kuid) {
        // A reply without the account's entry is no sync: said as a failure, the record kept.
        const auto entry = ReplyMember::of(reply, error, "launchsync", ReplyMember::Shape::objectList)
                               .first(ReplyMember::Shape::object);
        if (!entry) {
          platform::Console::log("Launch sync failed: " + entry.error->description());
          if (onFailure) onFailure(*entry.error);
          return;
        }
        // An account that left meanwhile takes nothing, and nothing waits for it.
        if (!PVUserHandler::shared()->getUser(kuid)) return;
        PVUserHandler::shared()->setLaunchSyncData(kuid, *reply);
        if (onSuccess) onSuccess();
      });
}

void AppDelegate::showBiometricConfirmation(std::function<void()> completion) {
  const auto prompt =
      UIStoryboardExtension::instantiate<PVBiometricViewController>("PVBiometricViewController");
  if (!prompt) return;
  prompt->onCompletion = std::move(completion);
  makeRoot(prompt);
}

void AppDelegate::showAccountChooser() {
  makeRoot(UIStoryboardExtension::instantiate("PVAccountChooserViewController"));
}

void AppDelegate::showAccountChooserForLogoutRequest(std::shared_ptr<PVUser> user) {
  const auto chooser =
      UIStoryboardExtension::instantiate<PVAccountChooserViewController>("PVAccountChooserViewController");
  if (!chooser) return;
  chooser->logoutRequestUser = std::move(user);
  makeRoot(chooser);
}

void AppDelegate::willEnterForeground(platform::ui::Application&) {
  platform::Console::log("applicationWillEnterForeground");
  road_->returning();
  refreshCurrentAccount();
}

void AppDelegate::refreshCurrentAccount() {
  // What changed elsewhere while the app was away (its role, made on another phone, among it) shows
  // as it comes back, as at a start.
  const auto kuid = PVUserHandler::currentKUID();
  if (!kuid) return;
  launchSync(*kuid, [] { platform::NotificationCenter::defaultCenter().post("updateHome"); });
}

void AppDelegate::didBecomeActive(platform::ui::Application&) { road_->returned(); }

// Links.

bool AppDelegate::openURL(platform::ui::Application&, const platform::URL& url,
                          const nlohmann::json& options) {
  appRedirected(
      url, IncomingJSON::string(options, platform::ui::Application::kOpenURLOptionsSourceApplicationKey));
  return true;
}

void AppDelegate::appRedirected(const platform::URL& url,
                                const std::optional<std::string>& sourceApplication) {
  const auto& text = url.absoluteString();
  if (contains(text, "activate_token=true")) {
    platform::passgate::KPassgate::handleURL(text, sourceApplication);
  } else if (contains(text, "code=")) {
    handleLoginCodeFromSafari(text);
  } else if (contains(text, "showscreen=")) {
    const bool gated = needsOwnerFirst();
    runGated(gated, [weak = weak_from_this(), text, swap = rootSwapFor(gated)] {
      PVUIUtil::openWhenPlaceFree(swap, [weak, text](PVUIUtil::RootSwap swap) {
        if (const auto self = weak.lock()) self->handleShowScreenDeeplinks(text, swap);
      });
    });
  } else if (contains(text, "purpose=signout")) {
    const bool gated = needsOwnerFirst();
    runGated(gated, [weak = weak_from_this(), text, swap = rootSwapFor(gated)] {
      PVUIUtil::openWhenPlaceFree(swap, [weak, text](PVUIUtil::RootSwap swap) {
        if (const auto self = weak.lock()) self->handleLogoutRequest(text, swap);
      });
    });
  } else if (sourceApplication) {
    safariRedirected(url.query());
  }
}

void AppDelegate::safariRedirected(const std::optional<std::string>& urlQuery) {
  if (!urlQuery) return;
  const auto pairs = RoutingQuery::redirectPairs(*urlQuery);
  // The sign-in screen takes the overlay over once it gets the redirect, and removes it when done;
  // shown when nobody would, the overlay would stay for good.
  if (!pairs.empty() && signInScreenIsShown()) {
    const auto window = platform::ui::Application::shared().keyWindow();
    const auto top =
        UIApplicationExtension::topViewController(window ? window->rootViewController() : nullptr);
    if (top) {
      PVUIUtil::shared()->removeLoadingScreen(
          std::exchange(redirectOverlay_, PVUIUtil::shared()->showLoadingScreen(top->view())));
    }
  }
  platform::NotificationCenter::defaultCenter().post("safariLoginSuccess", this, pairs);
}

void AppDelegate::handleLoginCodeFromSafari(const std::string& url) {
  if (!contains(url, "code=")) return;
  runGated(needsOwnerFirst(), [weak = weak_from_this(), url] {
    if (const auto self = weak.lock()) self->handleOpenKeyvantFromSafari(url);
  });
}

void AppDelegate::handleOpenKeyvantFromSafari(const std::string& url) {
  if (!contains(url, "code")) return;
  showRequestCard(linkKey(url), [weak = weak_from_this(), url] {
    if (const auto self = weak.lock()) RequestScreens::presentApproval(self->visibleScreen(), {}, url, false);
  });
}

void AppDelegate::handleShowScreenDeeplinks(const std::string& url, PVUIUtil::RootSwap swap) {
  if (contains(url, "switchaccounts")) return open(Target::switchAccounts, swap);
  if (contains(url, "sessions")) return open(Target::sessions, swap);
  if (contains(url, "recentActivity")) return open(Target::recentActivity, swap);
  if (contains(url, "devices")) return open(Target::devices, swap);
  if (contains(url, "tpaCodes")) return open(Target::codes, swap);
  open(Target::relevant, swap);
}

void AppDelegate::open(Target target, PVUIUtil::RootSwap swap) {
  // Without a current account there are no tabs to open: the app goes where it would start.
  if (!PVUserHandler::shared()->getCurrentUser()) target = Target::relevant;
  road_->landed(Localized::string(titleKeyOf(target)));
  const auto ui = PVUIUtil::shared();
  switch (target) {
    case Target::switchAccounts:
      return showAccountChooser();
    case Target::sessions:
      return ui->showActiveSessions(swap);
    case Target::recentActivity:
      return ui->showNotificationScreen(swap);
    case Target::devices:
      return ui->showDevices(swap);
    case Target::codes:
      return ui->showTPACodes(swap);
    case Target::relevant:
      return showRelevantScreen(swap);
  }
}

void AppDelegate::handleLogoutRequest(const std::string& url, PVUIUtil::RootSwap swap) {
  const auto kuid = valueOf(RoutingQuery::requestDictionary(url), "kuid");
  const auto saved = PVUserHandler::shared()->getAllSavedUsers();
  if (!saved) return;
  const auto match = std::find_if(saved->begin(), saved->end(), [&](const std::shared_ptr<PVUser>& user) {
    return kuid && user->kuid == *kuid;
  });
  if (match == saved->end()) return open(Target::relevant, swap);
  road_->landed(Localized::string("PVSettings_table_signout"));
  showAccountChooserForLogoutRequest(*match);
}

// Quick actions.

void AppDelegate::performActionForShortcutItem(platform::ui::Application& application,
                                               const platform::ui::ShortcutItem& item,
                                               std::function<void(bool)> completion) {
  if (KVKeyChainWrapper::boolForKey(kSignInCompletedKey)) {
    // Without a current account the action leads to the chooser, behind the lock all the same.
    const bool gated = passcodeEnabled();
    runGated(gated, [weak = weak_from_this(), item, swap = rootSwapFor(gated)] {
      PVUIUtil::openWhenPlaceFree(swap, [weak, item](PVUIUtil::RootSwap swap) {
        if (const auto self = weak.lock()) self->handleQuickActions(item, swap);
      });
    });
  } else {
    // Signed out, the action is not taken: the guest stays in the guest's tabs.
    application.setShortcutItems({});
    runGated(false, [] { PVUIUtil::shared()->showInitialScreen(); });
  }
  if (completion) completion(true);
}

void AppDelegate::handleQuickActions(const platform::ui::ShortcutItem& shortcutItem,
                                     PVUIUtil::RootSwap swap) {
  const auto& type = shortcutItem.type;
  if (type == "ViewRecentActivity") return open(Target::recentActivity, swap);
  if (type == "ViewDevicesAction") return open(Target::devices, swap);
  if (type == "ViewSessionsAction") return open(Target::sessions, swap);
  if (type == "SwitchAccountsAction") return open(Target::switchAccounts, swap);
  if (type == "ViewAuthCodesAction") return open(Target::codes, swap);
  open(Target::relevant, swap);
}

// The phone's search.

bool AppDelegate::continueUserActivity(platform::ui::Application&,
                                       const std::shared_ptr<platform::UserActivity>& userActivity) {
  using platform::searchindex::SearchableIndex;
  if (userActivity->activityType() != SearchableIndex::kSearchableItemActionType) return false;
  const auto found = userActivity->userInfo.find(SearchableIndex::kSearchableItemActivityIdentifier);
  const auto* created = found == userActivity->userInfo.end() ? nullptr : found->second.stringValue();
  if (!created) return false;
  runGated(needsOwnerFirst(), [weak = weak_from_this(), created = *created] {
    // At launch the tabs come on the main queue, and the search opens over them, after; over a
    // screen that keeps its place, once it has gone.
    platform::DispatchQueue::main()->async([weak, created] {
      const auto self = weak.lock();
      if (!self || !self->window_) return;
      self->window_->showWhenPlaceFree([created](platform::ui::Window& window) {
        if (const auto tabs = std::dynamic_pointer_cast<PVTabBarController>(window.rootViewController()))
          tabs->openSavedSearch(created);
      });
    });
  });
  return true;
}

// Pushes.

void AppDelegate::didRegisterForRemoteNotifications(platform::ui::Application&,
                                                    const platform::Data& deviceToken) {
  PVUtil::shared()->setDeviceToken(platform::crypto::Hex::encode(deviceToken));
  // A new token is told to the server for each account, as the server knows the phone, before the
  // server's pushes can reach the phone by it; a failure is said once.
  PVDeviceAPIHandler::shared()->tellServerOfPushToken(
      [weak = weak_from_this()](const platform::Error& error) {
        if (const auto self = weak.lock())
          UIViewControllerExtension::showFailure(self->visibleScreen(), error);
      });
}

void AppDelegate::didFailToRegisterForRemoteNotifications(platform::ui::Application&,
                                                          const platform::Error& error) {
  const auto visible = visibleScreen();
  if (!visible || std::exchange(registrationFailureSaid_, true)) return;
  const auto description = error.localizedDescription();
  UIViewControllerExtension::showAlert(visible, description, description, nullptr, nullptr);
}

void AppDelegate::didReceiveRemoteNotification(
    platform::ui::Application&, const nlohmann::json& userInfo,
    std::function<void(platform::ui::BackgroundFetchResult)> completion) {
  // A push nested too deep to copy is dropped like one that names no route.
  if (platform::BoundedJSON::withinDepth(userInfo)) routeRemoteNotification(userInfo, needsOwnerFirst());
  if (completion) completion(platform::ui::BackgroundFetchResult::noData);
}

void AppDelegate::routeRemoteNotification(const nlohmann::json& payload, bool gated) {
  if (!payload.is_object()) return;
  const auto rfid = IncomingJSON::string(payload, "rfid");
  const auto request = rfid ? RoutingQuery::requestDictionary(*rfid) : RoutingQuery::RequestDictionary{};
  const auto* aps = IncomingJSON::object(payload, "aps");
  const auto category = aps ? IncomingJSON::string(*aps, "category") : std::nullopt;
  if (!category) return;

  if (*category == kAlertCategory) return handleUserAccountNotifications(payload);
  if (request.contains("tokenid")) return verifyRequest(request, gated);
  if (request.contains("type") && request.contains("category")) {
    auto route = [weak = weak_from_this(), request, payload] {
      if (const auto self = weak.lock()) self->handleAlertNotifications(request, payload);
    };
    // A sign-in verification opens a card: asked twice, it opens once.
    if (valueOf(request, "type") == "0") return askForRequest(requestKey(request), gated, std::move(route));
    return runGated(gated, std::move(route));
  }
  handleSilentSignInPushNotification(payload);
}

void AppDelegate::verifyRequest(const RoutingQuery::RequestDictionary& request, bool gated) {
  askForRequest(requestKey(request), gated, [weak = weak_from_this(), request] {
    if (const auto self = weak.lock()) self->handleVerifyNotification(request);
  });
}

void AppDelegate::askForRequest(const std::string& key, bool gated, std::function<void()> show) {
  if (!requestsWaiting_.insert(key).second) return;
  runGated(gated, [weak = weak_from_this(), key, show = std::move(show)] {
    const auto self = weak.lock();
    if (!self) return;
    self->requestsWaiting_.erase(key);
    show();
  });
}

void AppDelegate::showRequestCard(const std::string& key, std::function<void()> present) {
  if (requestShown(key) || requestsWaiting_.contains(key)) return;
  if (!requestCardShown()) return present();
  requestsWaiting_.insert(key);
  requestsAfterCard_.emplace_back(key, std::move(present));
  // Watched while any wait: the first to wait starts the watch.
  if (requestsAfterCard_.size() > 1 || !window_) return;
  cardClosed_ = platform::NotificationCenter::defaultCenter().addObserver(
      platform::ui::Window::kDidDismissNotification, window_.get(),
      [this](const platform::Notification&) { showRequestsAfterCard(); });
}

void AppDelegate::showRequestsAfterCard() {
  while (!requestsAfterCard_.empty() && !requestCardShown()) {
    auto [key, present] = std::move(requestsAfterCard_.front());
    requestsAfterCard_.pop_front();
    requestsWaiting_.erase(key);
    present();
  }
  if (requestsAfterCard_.empty()) cardClosed_.invalidate();
}

bool AppDelegate::requestShown(const std::string& key) const {
  const auto shown = screensOverRoot();
  return std::any_of(shown.begin(), shown.end(),
                     [&key](const auto& screen) { return shownRequestKey(*screen) == key; });
}

bool AppDelegate::requestCardShown() const {
  const auto shown = screensOverRoot();
  return std::any_of(shown.begin(), shown.end(),
                     [](const auto& screen) { return shownRequestKey(*screen).has_value(); });
}

void AppDelegate::handleAlertNotifications(const RoutingQuery::RequestDictionary& pushDict,
                                           const nlohmann::json& payload) {
  const auto type = valueOf(pushDict, "type");
  const auto category = valueOf(pushDict, "category").value_or("");
  if (type == "0") {
    if (category == "0") {
      handleVerifyNotification(pushDict);
    } else if (category == "1" || category == "2") {
      handleOtherSigninOptionsNotifications(pushDict);
    }
  } else if (type == "1" && (category == "0" || category == "1" || category == "2" || category == "3")) {
    handleUserAccountNotifications(payload);
  }
}

void AppDelegate::handleVerifyNotification(const std::optional<RoutingQuery::RequestDictionary>& pushInfo) {
  if (!pushInfo || !visibleScreen()) return;
  bool thirdPartyPush = pushInfo->contains("app");
  if (pushInfo->contains("code")) {
    const auto kuid = valueOf(*pushInfo, "kuid");
    if (!kuid || !PVUserHandler::shared()->getUser(*kuid)) return;
    thirdPartyPush = false;
  }
  // Another request's card keeps its own: this one follows once it is answered.
  showRequestCard(requestKey(*pushInfo), [weak = weak_from_this(), request = *pushInfo, thirdPartyPush] {
    if (const auto self = weak.lock()) {
      RequestScreens::presentApproval(self->visibleScreen(), request, std::nullopt, thirdPartyPush);
    }
  });
}

void AppDelegate::handleOtherSigninOptionsNotifications(
    const std::optional<RoutingQuery::RequestDictionary>& pushInfo) {
  if (!pushInfo) return;
  showRequestCard(requestKey(*pushInfo), [weak = weak_from_this(), request = *pushInfo] {
    if (const auto self = weak.lock()) RequestScreens::presentOtherOptions(self->visibleScreen(), request);
  });
}

void AppDelegate::handleUserAccountNotifications(const nlohmann::json& payload) {
  if (payload.is_null()) return;
  const auto record = std::make_shared<UserNotifications>(payload);
  if (!record->kuid) return;
  // An alert is its account's security history, kept whichever account is current; one for an
  // account no longer signed in here has nowhere to go.
  const auto signedIn = PVUserHandler::getKUIDsList().value_or(std::vector<std::string>{});
  if (std::find(signedIn.begin(), signedIn.end(), *record->kuid) == signedIn.end()) return;
  const auto account = PVUserHandler::shared()->getUser(*record->kuid);
  if (!account) return;
  if (!account->notifications) account->notifications.emplace();
  account->notifications->push_back(record);
  account->save();
}

void AppDelegate::handleSilentSignInPushNotification(const nlohmann::json& payload) {
  if (payload.is_null()) return;
  auto& defaults = platform::UserDefaults::standard();
  if (const auto started = defaults.object("SignStartTime"); started && started->integerValue()) {
    defaults.removeObject("SignStartTime");
  }
  const auto rfid = IncomingJSON::string(payload, "rfid");
  if (!rfid) return;
  const auto result = platform::BoundedJSON::parse(*rfid);
  if (result.is_discarded()) {
    platform::Console::log("The sign-in result of the push is not JSON");
    return;
  }
  if (result.is_object()) platform::NotificationCenter::defaultCenter().post("pushReceived", nullptr, result);
}

// Screens.

void AppDelegate::runGated(bool gated, std::function<void()> route) {
  // One lock asks the owner once; what is asked behind it waits in the window, in the order asked,
  // and none takes the place of another or of the tabs.
  if (gated && !waitingLock()) lockApp();
  if (gated && !waitingLock()) return;
  road_->wayIn(gated, std::move(route));
}

void AppDelegate::lockApp() {
  const auto root = window_ ? window_->rootViewController() : nullptr;
  if (root && !std::dynamic_pointer_cast<PVInitialViewController>(root)) return coverWithLock();
  // At launch the lock takes the root's place with every screen over it: the requests the person
  // had there are asked again behind it, first, so that they are still there past it.
  const auto shown = screensOverRoot();
  // What the owner lands on takes the lock's place in the turn the owner passes it: nothing asked
  // then goes over the lock on its way out.
  showBiometricConfirmation([weak = weak_from_this()] {
    if (const auto self = weak.lock()) self->landPastLock();
  });
  if (!waitingLock()) return;
  for (const auto& screen : shown) askAgainBehindLock(*screen);
  // Then the requests that were waiting for those cards, in their turn.
  cardClosed_.invalidate();
  for (auto& [key, present] : std::exchange(requestsAfterCard_, {})) {
    runGated(true, [weak = weak_from_this(), key, present = std::move(present)] {
      if (const auto self = weak.lock()) self->requestsWaiting_.erase(key);
      present();
    });
  }
}

void AppDelegate::landPastLock() {
  // With the passcode on, the tabs, whatever prompt the account would otherwise get.
  if (PVUserHandler::shared()->getCurrentUser()) return PVUIUtil::showTabbarControllerNow();
  showRelevantScreen(PVUIUtil::RootSwap::now);
}

void AppDelegate::coverWithLock() {
  const auto prompt =
      UIStoryboardExtension::instantiate<PVBiometricViewController>("PVBiometricViewController");
  if (!prompt) return;
  // The app in use is covered, not left: past the lock what was open is there as it was, forms
  // and cards with it, and what was asked behind the lock comes over it.
  prompt->onCompletion = [window = std::weak_ptr<platform::ui::Window>(window_)] {
    if (const auto shown = window.lock()) shown->uncover();
  };
  window_->cover(prompt);
  window_->makeKeyAndVisible();
}

void AppDelegate::askAgainBehindLock(const platform::ui::ViewController& screen) {
  if (const auto* approval = dynamic_cast<const PVPushVerifyViewController*>(&screen)) {
    // A browser link's card sent its approval as it opened: there is nothing left to answer.
    if (!approval->pushInfo.empty()) verifyRequest(approval->pushInfo, true);
  } else if (const auto* options = dynamic_cast<const PVMFAOptionsViewController*>(&screen)) {
    askForRequest(requestKey(options->pushInfo), true,
                  [weak = weak_from_this(), request = options->pushInfo] {
                    if (const auto self = weak.lock()) self->handleOtherSigninOptionsNotifications(request);
                  });
  }
}

bool AppDelegate::needsOwnerFirst() const {
  if (!passcodeEnabled()) return false;
  // Opened over the waiting lock, or swapped in for it, a screen would let the user past it.
  return platform::ui::Application::shared().applicationState() != platform::ui::ApplicationState::active ||
         waitingLock();
}

std::shared_ptr<PVBiometricViewController> AppDelegate::waitingLock() const {
  const auto lock =
      std::dynamic_pointer_cast<PVBiometricViewController>(window_ ? window_->rootViewController() : nullptr);
  return lock && !lock->ownerVerified() ? lock : nullptr;
}

void AppDelegate::makeRoot(const std::shared_ptr<platform::ui::ViewController>& screen) {
  if (!window_ || !screen) return;
  window_->setRootViewController(screen);
  window_->makeKeyAndVisible();
}

void AppDelegate::showSigninStart() { makeRoot(UIStoryboardExtension::instantiate("ViewController")); }

std::shared_ptr<platform::ui::ViewController> AppDelegate::visibleScreen() const {
  return window_ ? UIWindowExtension::visibleViewController(*window_) : nullptr;
}

std::shared_ptr<platform::ui::ViewController> AppDelegate::screenOverRoot() const {
  const auto root = window_ ? window_->rootViewController() : nullptr;
  return root ? root->presentedViewController() : nullptr;
}

std::vector<std::shared_ptr<platform::ui::ViewController>> AppDelegate::screensOverRoot() const {
  std::vector<std::shared_ptr<platform::ui::ViewController>> shown;
  for (auto screen = screenOverRoot(); screen; screen = screen->presentedViewController()) {
    shown.push_back(screen);
  }
  return shown;
}

}  // namespace keyvant
