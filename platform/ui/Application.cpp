#include "platform/ui/Application.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Error.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace platform::ui {
namespace {

const std::set<std::string>& preinstalledSchemes() {
  static const std::set<std::string> schemes = {"http", "https", "device-settings"};
  return schemes;
}

}  // namespace

Application& Application::shared() {
  static Application application;
  return application;
}

Application::Application() : urlSchemes_(preinstalledSchemes()) {}

std::vector<std::shared_ptr<Window>> Application::windows() const {
  std::vector<std::shared_ptr<Window>> alive;
  for (const auto& weak : windows_) {
    if (auto window = weak.lock()) alive.push_back(window);
  }
  return alive;
}

void Application::windowBecameKey(const std::shared_ptr<Window>& window) {
  if (!window) return;
  const bool known = std::any_of(windows_.begin(), windows_.end(),
                                 [&](const std::weak_ptr<Window>& each) { return each.lock() == window; });
  if (!known) windows_.push_back(window);
  keyWindow_ = window;
}

void Application::installURLScheme(const std::string& scheme) { urlSchemes_.insert(scheme); }

bool Application::canOpenURL(const URL& url) const { return urlSchemes_.contains(url.scheme()); }

void Application::open(const URL& url, const nlohmann::json&, std::function<void(bool)> completion) {
  const bool opened = canOpenURL(url);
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

void Application::setDevice(DeviceFacts device) {
  changeTraits([&] { device_ = std::move(device); });
}

void Application::changeTraits(const std::function<void()>& change) {
  const auto previous = traitCollection();
  change();
  if (previous == traitCollection()) return;
  for (const auto& window : windows()) window->applicationTraitsDidChange(previous);
}

bool Application::launch(const nlohmann::json& launchOptions) {
  const bool launched = !delegate_ || delegate_->didFinishLaunching(*this, launchOptions);
  state_ = ApplicationState::active;
  if (delegate_) delegate_->didBecomeActive(*this);
  return launched;
}

void Application::enterBackground() {
  if (state_ == ApplicationState::background) return;
  if (delegate_) delegate_->willResignActive(*this);
  state_ = ApplicationState::background;
  if (delegate_) delegate_->didEnterBackground(*this);
}

void Application::enterForeground() {
  if (state_ != ApplicationState::background) return;
  state_ = ApplicationState::inactive;
  if (delegate_) delegate_->willEnterForeground(*this);
  state_ = ApplicationState::active;
  if (delegate_) delegate_->didBecomeActive(*this);
}

void Application::terminate() {
  if (delegate_) delegate_->willTerminate(*this);
}

bool Application::handleOpenURL(const URL& url, const nlohmann::json& options) {
  return delegate_ && delegate_->openURL(*this, url, options);
}

void Application::handleShortcutItem(const ShortcutItem& item, std::function<void(bool)> completion) {
  if (delegate_) {
    delegate_->performActionForShortcutItem(*this, item, std::move(completion));
  } else if (completion) {
    completion(false);
  }
}

void Application::handleRemoteNotification(const nlohmann::json& userInfo,
                                           std::function<void(BackgroundFetchResult)> completion) {
  if (delegate_) {
    delegate_->didReceiveRemoteNotification(*this, userInfo, std::move(completion));
  } else if (completion) {
    completion(BackgroundFetchResult::noData);
  }
}

void Application::handleDeviceToken(const Data& deviceToken) {
  registeredForRemoteNotifications_ = true;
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
  registeredForRemoteNotifications_ = false;
  registrar_ = nullptr;
  style_ = UserInterfaceStyle::light;
  device_ = DeviceFacts{};
  View::setAnimationsEnabled(true);
  Keyboard::reset();
}

}  // namespace platform::ui
