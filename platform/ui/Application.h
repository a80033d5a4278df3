#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Data.h"
#include "platform/foundation/URL.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/DeviceFacts.h"
#include "platform/ui/Rect.h"
#include "platform/ui/ShortcutItem.h"
#include "platform/ui/TraitCollection.h"

namespace platform {
struct Error;
}

namespace platform::ui {

class Window;

enum class ApplicationState { active, inactive, background };

// The running app as the system sees it: its delegate, state, windows, badge and shortcut
// items, the URLs it opens, and the device it runs on. The system side (the device shell or a
// test) drives the life cycle through the `handle...`, `launch` and `enter...` calls. Main
// thread only, except the device facts, which any thread may read.
class Application {
 public:
  // Launch-option and open-URL-option keys.
  static constexpr const char* kLaunchOptionsRemoteNotificationKey = "remoteNotification";
  static constexpr const char* kLaunchOptionsShortcutItemKey = "shortcutItem";
  static constexpr const char* kLaunchOptionsURLKey = "url";
  static constexpr const char* kOpenURLOptionsSourceApplicationKey = "sourceApplication";
  // Life-cycle notifications, posted on the main thread with the application as their object,
  // each right after the delegate's entry point of the same moment.
  static constexpr const char* kDidFinishLaunchingNotification = "ApplicationDidFinishLaunchingNotification";
  static constexpr const char* kDidBecomeActiveNotification = "ApplicationDidBecomeActiveNotification";
  static constexpr const char* kWillResignActiveNotification = "ApplicationWillResignActiveNotification";
  static constexpr const char* kDidEnterBackgroundNotification = "ApplicationDidEnterBackgroundNotification";
  static constexpr const char* kWillEnterForegroundNotification = "ApplicationWillEnterForegroundNotification";
  static constexpr const char* kWillTerminateNotification = "ApplicationWillTerminateNotification";
  static constexpr const char* kDidReceiveMemoryWarningNotification =
      "ApplicationDidReceiveMemoryWarningNotification";
  // The app's window scene entering the foreground and the background, from system 13 on, where
  // apps have scenes; the scene's moment comes before the application's and after it.
  static constexpr const char* kSceneWillEnterForegroundNotification = "SceneWillEnterForegroundNotification";
  static constexpr const char* kSceneDidEnterBackgroundNotification = "SceneDidEnterBackgroundNotification";
  // Opens the app's page in the device's settings.
  static constexpr const char* kOpenSettingsURLString = "device-settings:app";
  // Posted by the device, with no sender, when it turns.
  static constexpr const char* kDeviceOrientationDidChangeNotification = "DeviceOrientationDidChangeNotification";

  static Application& shared();

  std::shared_ptr<ApplicationDelegate> delegate() const { return delegate_; }
  void setDelegate(std::shared_ptr<ApplicationDelegate> delegate) { delegate_ = std::move(delegate); }
  // Any thread: the camera and the microphone read it as the phone interrupts them.
  ApplicationState applicationState() const { return state_; }

  int applicationIconBadgeNumber() const { return badgeNumber_; }
  void setApplicationIconBadgeNumber(int number) { badgeNumber_ = number; }
  const std::vector<ShortcutItem>& shortcutItems() const { return shortcutItems_; }
  void setShortcutItems(std::vector<ShortcutItem> items) { shortcutItems_ = std::move(items); }
  bool isNetworkActivityIndicatorVisible() const { return networkActivityIndicatorVisible_; }
  void setNetworkActivityIndicatorVisible(bool visible) { networkActivityIndicatorVisible_ = visible; }

  // The windows shown so far that are still alive, in the order they were first shown.
  std::vector<std::shared_ptr<Window>> windows() const;
  std::shared_ptr<Window> keyWindow() const { return keyWindow_.lock(); }
  // Called by a window made key and visible.
  void windowBecameKey(const std::shared_ptr<Window>& window);
  // Called by a window shown without becoming key.
  void windowShown(const std::shared_ptr<Window>& window);
  // The visible windows standing over the key window, lowest first.
  std::vector<std::shared_ptr<Window>> windowsOverKeyWindow() const;

  // URLs. A URL can be opened when an app on the device handles its scheme: "http", "https",
  // the settings scheme, "mailto" and the store's "itms-apps" from the start, on a phone also
  // "tel" and the call prompt "telprompt"; others once installed.
  void installURLScheme(const std::string& scheme);
  bool canOpenURL(const URL& url) const;
  // Records what was opened; the completion follows on the next main-queue turn.
  void open(const URL& url, const nlohmann::json& options, std::function<void(bool success)> completion = {});
  const std::vector<URL>& openedURLs() const { return openedURLs_; }
  // Every address the app asked to open, in order, whether or not it opened.
  const std::vector<URL>& openRequests() const { return openRequests_; }

  // Remote notifications. Asking to register calls the registrar that the notification service
  // installs; it answers through handleDeviceToken or handleRegistrationError.
  void registerForRemoteNotifications();
  bool isRegisteredForRemoteNotifications() const { return registeredForRemoteNotifications_; }
  // The token the push service gave the app, which addresses its pushes; none before it did.
  const std::optional<Data>& remoteNotificationDeviceToken() const { return deviceToken_; }
  void setRemoteNotificationRegistrar(std::function<void()> registrar) { registrar_ = std::move(registrar); }

  // Appearance and the device.
  TraitCollection traitCollection() const { return {style_, device().idiom}; }
  void setUserInterfaceStyle(UserInterfaceStyle style);
  // A copy: background queues (analytics, user agents) read the facts while the main thread may
  // replace them.
  DeviceFacts device() const;
  void setDevice(DeviceFacts device);

  Rect screenBounds() const { return {{0, 0}, device().screenSize}; }
  // The device tells of its turns while at least one caller who began asking has not ended.
  void beginGeneratingDeviceOrientationNotifications() { ++orientationRequests_; }
  void endGeneratingDeviceOrientationNotifications() {
    if (orientationRequests_ > 0) --orientationRequests_;
  }
  bool isGeneratingDeviceOrientationNotifications() const { return orientationRequests_ > 0; }

  // The system's side of the life cycle: each calls the delegate's entry points in the
  // platform's order and moves the state.
  bool launch(const nlohmann::json& launchOptions);
  void enterBackground();
  void enterForeground();
  void terminate();
  // The system running low on memory: only the notification, as the app has no entry point for it.
  void receiveMemoryWarning();
  // A link opened elsewhere while the app is in the background brings the app to the front: its
  // entry point takes the link while the app is still inactive.
  bool handleOpenURL(const URL& url, const nlohmann::json& options);
  void handleShortcutItem(const ShortcutItem& item, std::function<void(bool succeeded)> completion);
  // Whether the app took the activity up again.
  bool handleContinueUserActivity(const std::shared_ptr<UserActivity>& userActivity);
  // Without a completion given, the delegate still gets one to call.
  void handleRemoteNotification(const nlohmann::json& userInfo,
                                std::function<void(BackgroundFetchResult)> completion);
  // The person taps the app's notification of a push while the app is in the background: the app
  // comes to the front, and its remote-notification entry point takes the payload while it is
  // still inactive. False, with nothing done, when the app is not in the background.
  bool handleNotificationTap(const nlohmann::json& userInfo);
  void handleDeviceToken(const Data& deviceToken);
  void handleRegistrationError(const Error& error);

  // Back to a freshly installed app that has not launched.
  void reset();

 private:
  Application();
  void changeTraits(const std::function<void()>& change);
  void post(const char* name);
  void postSceneMoment(const char* name);
  void replaceDevice(DeviceFacts device);
  // Tells the screens of every window whether they are in front now.
  void noticeFront();
  // The two halves of coming to the front from the background.
  void willComeToFront();
  void becomeActive();

  std::shared_ptr<ApplicationDelegate> delegate_;
  std::atomic<ApplicationState> state_ = ApplicationState::inactive;
  int badgeNumber_ = 0;
  std::vector<ShortcutItem> shortcutItems_;
  bool networkActivityIndicatorVisible_ = false;
  std::vector<std::weak_ptr<Window>> windows_;
  std::weak_ptr<Window> keyWindow_;
  std::set<std::string> urlSchemes_;
  std::vector<URL> openedURLs_;
  std::vector<URL> openRequests_;
  bool registeredForRemoteNotifications_ = false;
  std::optional<Data> deviceToken_;
  std::function<void()> registrar_;
  UserInterfaceStyle style_ = UserInterfaceStyle::light;
  mutable std::mutex deviceMutex_;
  DeviceFacts device_;  // guarded by deviceMutex_
  int orientationRequests_ = 0;
};

}  // namespace platform::ui
