#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/FrontRoad.h"
#include "app/PVConfiguration.h"
#include "app/PVUIUtil.h"
#include "app/RoutingQuery.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/NotificationToken.h"
#include "platform/ui/ApplicationDelegate.h"

namespace platform::ui {
class ViewController;
class Window;
}  // namespace platform::ui

namespace keyvant {

class AnalyticsFacade;
class PVBiometricViewController;
class PVUser;

// The app's delegate: starts the app in its fixed order and chooses the first screen, and routes
// what reaches the app from outside (links on its URL scheme, quick actions, pushes) to the
// screens that handle it. Main thread only.
class AppDelegate : public platform::ui::ApplicationDelegate,
                    public std::enable_shared_from_this<AppDelegate> {
 public:
  // The user-defaults flag of the guest mode, in which the app opens on the guest tab shell.
  static constexpr const char* kGuestUserKey = "isGuestUser";

  // The app as installed on the device, with the analytics SDK's start-up calls going to
  // `analytics`.
  AppDelegate();
  explicit AppDelegate(std::shared_ptr<AnalyticsFacade> analytics);

  // The shared application's delegate when it is this app's; none in a process that runs only
  // some of its screens.
  static std::shared_ptr<AppDelegate> current();

  std::shared_ptr<platform::ui::Window> window() const override { return window_; }
  void setWindow(std::shared_ptr<platform::ui::Window> window) { window_ = std::move(window); }

  // Start-up: the first-launch wipe, the configuration, notification permission and category,
  // the recovery of a missing account and the first screen. Always true.
  bool didFinishLaunching(platform::ui::Application& application,
                          const nlohmann::json& launchOptions) override;
  // Routes the link; always true.
  bool openURL(platform::ui::Application& application, const platform::URL& url,
               const nlohmann::json& options) override;
  void performActionForShortcutItem(platform::ui::Application& application,
                                    const platform::ui::ShortcutItem& item,
                                    std::function<void(bool succeeded)> completion) override;
  // A saved search opened in the phone's search shows its results over home, behind the lock when
  // it is on; no other activity is taken up.
  bool continueUserActivity(platform::ui::Application& application,
                            const std::shared_ptr<platform::UserActivity>& userActivity) override;
  // Keeps the push token as lower-case hexadecimal, and tells the server of a new one.
  void didRegisterForRemoteNotifications(platform::ui::Application& application,
                                         const platform::Data& deviceToken) override;
  void didFailToRegisterForRemoteNotifications(platform::ui::Application& application,
                                               const platform::Error& error) override;
  void didReceiveRemoteNotification(
      platform::ui::Application& application, const nlohmann::json& userInfo,
      std::function<void(platform::ui::BackgroundFetchResult)> completion) override;
  // The sign-outs the notification extension left are finished as the app comes to the front, and
  // said once it is active, before any way in it brought.
  void willEnterForeground(platform::ui::Application& application) override;
  void didBecomeActive(platform::ui::Application& application) override;

  // Applies the build configuration and starts the analytics SDK.
  void setApp(PVConfiguration forConfig);
  // Asks for notification permission; whatever the answer, registers for pushes and installs the
  // sign-in category, on the main queue.
  void requestPermissionForAPNS();
  void configureUserNotificationsCenter();

  // The signed-in screen the current account needs, else the chooser, the guest shell or the
  // sign-in start; `swap` says when the tab shell comes.
  void showRelevantScreen(PVUIUtil::RootSwap swap = PVUIUtil::RootSwap::queued);
  // Refreshes the account `kuid` from the accounts server; `onSuccess` runs on the main queue once
  // the reply is stored on that account's record, `onFailure` with the error of a failed request or
  // of a reply without the account's entry. Neither runs for an account that is not, or no longer,
  // signed in.
  void launchSync(const std::string& kuid, std::function<void()> onSuccess = {},
                  std::function<void(const platform::Error& error)> onFailure = {});
  // Locks the app behind the full-screen owner check; `completion` runs once it has passed.
  void showBiometricConfirmation(std::function<void()> completion);
  // The account chooser as the root, at once; with a user, the chooser signs that account out.
  void showAccountChooser();
  void showAccountChooserForLogoutRequest(std::shared_ptr<PVUser> user);

  // Links opened on the app's scheme.
  void appRedirected(const platform::URL& url, const std::optional<std::string>& sourceApplication);
  // The redirect that ends the browser sign-in: its query pairs go to the sign-in screen.
  void safariRedirected(const std::optional<std::string>& urlQuery);
  // The overlay put over the sign-in at its redirect, for the sign-in to take away when it is done.
  PVUIUtil::LoadingScreen takeRedirectOverlay() { return std::exchange(redirectOverlay_, {}); }
  void handleLoginCodeFromSafari(const std::string& url);
  void handleOpenKeyvantFromSafari(const std::string& url);
  // `swap` says when a tab shell the link or action asks for comes.
  void handleShowScreenDeeplinks(const std::string& url,
                                 PVUIUtil::RootSwap swap = PVUIUtil::RootSwap::queued);
  void handleLogoutRequest(const std::string& url, PVUIUtil::RootSwap swap = PVUIUtil::RootSwap::queued);
  void handleQuickActions(const platform::ui::ShortcutItem& shortcutItem,
                          PVUIUtil::RootSwap swap = PVUIUtil::RootSwap::queued);

  // Pushes. `pushInfo` is the request parsed from "rfid"; a payload is the whole push.
  void handleVerifyNotification(const std::optional<RoutingQuery::RequestDictionary>& pushInfo);
  void handleOtherSigninOptionsNotifications(const std::optional<RoutingQuery::RequestDictionary>& pushInfo);
  void handleAlertNotifications(const RoutingQuery::RequestDictionary& pushDict,
                                const nlohmann::json& payload);
  void handleUserAccountNotifications(const nlohmann::json& payload);
  void handleSilentSignInPushNotification(const nlohmann::json& payload);

  // Where a link or a quick action leads.
  enum class Target { switchAccounts, sessions, recentActivity, devices, codes, relevant };

 private:
  std::shared_ptr<PVUser> recoverMissingAccount();
  // Refreshes the current account from the server on the way back to the front; home redraws.
  void refreshCurrentAccount();
  // The sign-outs the notification extension leaves for the app are finished and told at once
  // while the app is in front; otherwise as it comes to the front or starts.
  void followSignOutsLeftWhileInFront();
  // Where the owner lands past the lock at a start: the tabs of the current account, else where the
  // app would start without the lock.
  void landPastLock();
  void showFirstScreen(const std::shared_ptr<PVUser>& currentUser, const nlohmann::json& launchOptions);
  void openSignedInLaunchTarget(const nlohmann::json& launchOptions);
  void openLaunchNotification(const nlohmann::json& payload, bool passcodeEnabled);
  // Once nothing is over the launch placeholder, what the account needs takes its place, unless
  // something else has already.
  void leavePlaceholderOnceUncovered();
  // The payload's route: `gated` puts the routes that may open a screen behind the owner check.
  void routeRemoteNotification(const nlohmann::json& payload, bool gated);
  // Every way in that shows something passes here: `route` runs on the front road (FrontRoad) after
  // the sign-outs the extension left have been said and, when `gated`, once the owner has passed the
  // lock: in its turn among all that was asked behind the lock, over what the owner lands on.
  void runGated(bool gated, std::function<void()> route);
  // Opens `target`, as the screen the way in landed on: of several landing at once, the ones before
  // the last are said passed over.
  void open(Target target, PVUIUtil::RootSwap swap);
  // The lock waiting for the owner, who then lands on the tabs; over the app in use, coverWithLock.
  void lockApp();
  // The lock over what shows, which is there again as it was once the owner has passed.
  void coverWithLock();
  // Behind the waiting lock, the route that opens `screen` again when it is a request's screen.
  void askAgainBehindLock(const platform::ui::ViewController& screen);
  // The approval route of a request, behind the lock when `gated`.
  void verifyRequest(const RoutingQuery::RequestDictionary& request, bool gated);
  // Runs `show`, the route to the card of the request `key` names, at once or behind the lock when
  // `gated`: asked again while it waits there, it is not asked twice.
  void askForRequest(const std::string& key, bool gated, std::function<void()> show);
  // Presents the card of the request `key` names at once, or, while another request's card is on
  // screen, once the cards before it have been answered; nothing when it is on screen or waiting.
  void showRequestCard(const std::string& key, std::function<void()> present);
  void showRequestsAfterCard();
  bool requestShown(const std::string& key) const;
  bool requestCardShown() const;
  // With the app passcode on: while the app is not in front, or the lock screen still waits for
  // the owner.
  bool needsOwnerFirst() const;
  std::shared_ptr<PVBiometricViewController> waitingLock() const;
  void makeRoot(const std::shared_ptr<platform::ui::ViewController>& screen);
  void showSigninStart();
  std::shared_ptr<platform::ui::ViewController> visibleScreen() const;
  // What the window's root presents, if anything.
  std::shared_ptr<platform::ui::ViewController> screenOverRoot() const;
  // Every screen presented over the root, the lowest first.
  std::vector<std::shared_ptr<platform::ui::ViewController>> screensOverRoot() const;

  std::shared_ptr<AnalyticsFacade> analytics_;
  std::shared_ptr<platform::ui::Window> window_;
  const std::shared_ptr<FrontRoad> road_;
  // The requests asked for and not yet shown, behind the lock or after another card, by what tells
  // them apart: one delivered twice (by the launch and the push entry point, or by the push for
  // another phone of the account) shows once.
  std::set<std::string> requestsWaiting_;
  // Those that came while another request's card was on screen, in the order they came.
  std::deque<std::pair<std::string, std::function<void()>>> requestsAfterCard_;
  platform::NotificationToken cardClosed_;
  platform::NotificationToken placeholderCovered_;
  platform::NotificationToken signOutsLeft_;
  PVUIUtil::LoadingScreen redirectOverlay_;
  // A launch asks for the push token twice (at its start and once notifications are allowed): a
  // failure is said once a launch.
  bool registrationFailureSaid_ = false;
};

}  // namespace keyvant
