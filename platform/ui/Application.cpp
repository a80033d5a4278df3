/*
 * Keeps one process-wide application object that turns system events into state changes, delegate
 * calls and posted notifications. The life-cycle calls share two steps: willComeToFront() leaves
 * the background as inactive, and becomeActive() finishes. Callers that deliver a link or a
 * notification tap run the delegate's entry point between the two. Windows are held weakly, so
 * each use goes through windows(), which locks the ones still alive. Style and device changes pass
 * through changeTraits(), which tells the windows only when the resulting traits differ.
 */
#include "platform/ui/Application.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/MailComposeViewController.h"
#include "platform/ui/SystemVersion.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace platform::ui {
namespace {

const std::set<std::string>& preinstalledSchemes() {
  // The browser, the settings, the mail app and the store come with every device.
  static const std::set<std::string> schemes = {"http", "https", "device-settings", "mailto", "itms-apps"};
  return schemes;
}

// Only a phone places calls, with or without its confirming prompt.
bool isCallScheme(const std::string& scheme) { return scheme == "tel" || scheme == "telprompt"; }

}  // namespace

Application& Application::shared() {
  static Application application;
  return application;
}

Application::Application() : urlSchemes_(preinstalledSchemes()) {}

// Returns strong references, so a window cannot die while a caller loops over the result, and a
// window shown during the loop does not disturb it. Entries that have expired are skipped here and
// stay in the list.
std::vector<std::shared_ptr<Window>> Application::windows() const {
  std::vector<std::shared_ptr<Window>> alive;
  for (const auto& weak : windows_) {
    if (auto window = weak.lock()) alive.push_back(window);
  }
  return alive;
}

void Application::windowBecameKey(const std::shared_ptr<Window>& window) {
  if (!window) return;
  // Listing the window first keeps the key window among windows(), even when it was never shown
  // before.
  windowShown(window);
  keyWindow_ = window;
}

void Application::windowShown(const std::shared_ptr<Window>& window) {
  if (!window) return;
  // A window shown again keeps its first place, so it is listed once and the order stays that of
  // first showing.
  const bool known = std::any_of(windows_.begin(), windows_.end(),
                                 [&](const std::weak_ptr<Window>& each) { return each.lock() == window; });
  if (!known) windows_.push_back(window);
}

std::vector<std::shared_ptr<Window>> Application::windowsOverKeyWindow() const {
  const auto key = keyWindow();
  std::vector<std::shared_ptr<Window>> over;
  if (!key) return over;
  for (const auto& window : windows()) {
    if (window != key && window->isVisible() && window->windowLevel() > key->windowLevel()) over.push_back(window);
  }
  // The sort is stable, so windows of equal level keep the order in which they were first shown.
  // With the key window at level 0 and others shown at levels 2, 1 and 1, the result is the two at
  // level 1 in showing order, then the one at 2.
  std::stable_sort(over.begin(), over.end(),
                   [](const auto& a, const auto& b) { return a->windowLevel() < b->windowLevel(); });
  return over;
}

void Application::installURLScheme(const std::string& scheme) { urlSchemes_.insert(scheme); }

bool Application::canOpenURL(const URL& url) const {
  const auto scheme = url.scheme();
  return urlSchemes_.contains(scheme) || (device().idiom == UserInterfaceIdiom::phone && isCallScheme(scheme));
}

void Application::open(const URL& url, const nlohmann::json&, std::function<void(bool)> completion) {
  // Decided once, up front: the completion reports this answer even if a scheme is installed
  // before the main queue runs it.
  const bool opened = canOpenURL(url);
  openRequests_.push_back(url);
  if (opened) openedURLs_.push_back(url);
  if (!completion) return;
  DispatchQueue::main()->async([completion = std::move(completion), opened] { completion(opened); });
}

void Application::registerForRemoteNotifications() {
  if (registrar_) registrar_();
}

void Application::setUserInterfaceStyle(UserInterfaceStyle style) {
  changeTraits([&] { style_ = style; });
}

DeviceFacts Application::device() const {
  const std::lock_guard lock(deviceMutex_);
  return device_;
}

void Application::setDevice(DeviceFacts device) {
  changeTraits([&] { replaceDevice(std::move(device)); });
}

// Holds the mutex for the assignment alone. The mutex is not recursive and traitCollection() takes
// it through device(), so changeTraits() must read the traits outside this call.
void Application::replaceDevice(DeviceFacts device) {
  const std::lock_guard lock(deviceMutex_);
  device_ = std::move(device);
}

// Compares the traits before and after the change. Setting the same style again, or a device that
// differs only in screen size, leaves them equal and no window hears of it.
void Application::changeTraits(const std::function<void()>& change) {
  const auto previous = traitCollection();
  change();
  if (previous == traitCollection()) return;
  for (const auto& window : windows()) window->applicationTraitsDidChange(previous);
}

void Application::post(const char* name) { NotificationCenter::defaultCenter().post(name, this); }

void Application::postSceneMoment(const char* name) {
  if (SystemVersion::isAtLeast(13)) post(name);
}

bool Application::launch(const nlohmann::json& launchOptions) {
  // Without a delegate the launch counts as successful. A false answer from the delegate is passed
  // back at the end, but the app still becomes active.
  const bool launched = !delegate_ || delegate_->didFinishLaunching(*this, launchOptions);
  post(kDidFinishLaunchingNotification);
  postSceneMoment(kSceneWillEnterForegroundNotification);
  becomeActive();
  return launched;
}

void Application::enterBackground() {
  if (state_ == ApplicationState::background) return;
  if (delegate_) delegate_->willResignActive(*this);
  post(kWillResignActiveNotification);
  // The state moves only after the resign-active step, so those observers still read the earlier
  // state, while the screens and the did-enter-background step already read background.
  state_ = ApplicationState::background;
  noticeFront();
  if (delegate_) delegate_->didEnterBackground(*this);
  post(kDidEnterBackgroundNotification);
  postSceneMoment(kSceneDidEnterBackgroundNotification);
}

void Application::enterForeground() {
  if (state_ != ApplicationState::background) return;
  willComeToFront();
  becomeActive();
}

bool Application::handleNotificationTap(const nlohmann::json& userInfo) {
  if (state_ != ApplicationState::background) return false;
  willComeToFront();
  handleRemoteNotification(userInfo, {});
  becomeActive();
  return true;
}

void Application::willComeToFront() {
  // Set before the windows are told, so that screens asking for the state no longer read
  // background.
  state_ = ApplicationState::inactive;
  noticeFront();
  postSceneMoment(kSceneWillEnterForegroundNotification);
  if (delegate_) delegate_->willEnterForeground(*this);
  post(kWillEnterForegroundNotification);
}

void Application::becomeActive() {
  state_ = ApplicationState::active;
  if (delegate_) delegate_->didBecomeActive(*this);
  post(kDidBecomeActiveNotification);
}

void Application::noticeFront() {
  for (const auto& window : windows()) window->noticeFront();
}

void Application::terminate() {
  if (delegate_) delegate_->willTerminate(*this);
  post(kWillTerminateNotification);
}

void Application::receiveMemoryWarning() { post(kDidReceiveMemoryWarningNotification); }

bool Application::handleOpenURL(const URL& url, const nlohmann::json& options) {
  // Outside the background the link goes straight to the delegate, with no state change and no
  // notification.
  if (state_ != ApplicationState::background) return delegate_ && delegate_->openURL(*this, url, options);
  willComeToFront();
  const bool handled = delegate_ && delegate_->openURL(*this, url, options);
  becomeActive();
  return handled;
}

void Application::handleShortcutItem(const ShortcutItem& item, std::function<void(bool)> completion) {
  if (delegate_) {
    // The completion now belongs to the delegate, which has to call it; the branch below answers
    // only when there is no delegate.
    delegate_->performActionForShortcutItem(*this, item, std::move(completion));
  } else if (completion) {
    completion(false);
  }
}

bool Application::handleContinueUserActivity(const std::shared_ptr<UserActivity>& userActivity) {
  return delegate_ && userActivity && delegate_->continueUserActivity(*this, userActivity);
}

void Application::handleRemoteNotification(const nlohmann::json& userInfo,
                                           std::function<void(BackgroundFetchResult)> completion) {
  // The system always hands the app a completion to call.
  if (!completion) completion = [](BackgroundFetchResult) {};
  if (delegate_) {
    delegate_->didReceiveRemoteNotification(*this, userInfo, std::move(completion));
  } else {
    completion(BackgroundFetchResult::noData);
  }
}

void Application::handleDeviceToken(const Data& deviceToken) {
  // The flag and the token are stored before the delegate is called, so it can already read both
  // from the application.
  registeredForRemoteNotifications_ = true;
  deviceToken_ = deviceToken;
  if (delegate_) delegate_->didRegisterForRemoteNotifications(*this, deviceToken);
}

void Application::handleRegistrationError(const Error& error) {
  if (delegate_) delegate_->didFailToRegisterForRemoteNotifications(*this, error);
}

void Application::reset() {
  auto delegate = std::move(delegate_);  // released after the state is clean
  state_ = ApplicationState::inactive;
  badgeNumber_ = 0;
  shortcutItems_.clear();
  networkActivityIndicatorVisible_ = false;
  windows_.clear();
  keyWindow_.reset();
  urlSchemes_ = preinstalledSchemes();
  openedURLs_.clear();
  openRequests_.clear();
  registeredForRemoteNotifications_ = false;
  deviceToken_.reset();
  registrar_ = nullptr;
  style_ = UserInterfaceStyle::light;
  // Goes past setDevice(), as the style above goes past its setter, so a reset sends no trait
  // change to windows.
  replaceDevice(DeviceFacts{});
  orientationRequests_ = 0;
  MailComposeViewController::setCanSendMail(false);
  View::setAnimationsEnabled(true);
  Keyboard::reset();
}

}  // namespace platform::ui
