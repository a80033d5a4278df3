#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/AnalyticsFacade.h"
#include "app/AppDelegate.h"
#include "tests/app/services/ServicesFixture.h"

namespace platform::ui {
class ViewController;
class Window;
}  // namespace platform::ui

namespace keyvant {
class PVUser;
}

namespace shelltest {

// The analytics SDK's start-up calls and the catalogue events, in order.
class RecordingAnalytics : public keyvant::AnalyticsFacade {
 public:
  void initializeWithVerbose(bool verbose) override;
  void setTheme(std::shared_ptr<keyvant::PVAnalyticsTheme> theme) override;
  void setSettingsTheme(std::shared_ptr<keyvant::PVAnalyticsSettingsTheme> theme) override;
  void setFeedbackTheme(std::shared_ptr<keyvant::PVAnalyticsFeedbackTheme> theme) override;
  void setUserConsentTheme(std::shared_ptr<keyvant::PVAnalyticsUserConsentScreenTheme> theme) override;
  void checkForAppUpdate(UpdateInformation block) override;
  void trackEvent(keyvant::KAEventType type) override { events.push_back(static_cast<int>(type)); }
  void trackLogOut(const std::string& user, const std::optional<std::string>&) override {
    calls.push_back("trackLogOut:" + user);
  }

  std::vector<std::string> calls;
  // The catalogue events, by raw value, in order.
  std::vector<int> events;
};

// The app on a device beside the local servers, before the system launched it: the keychain, the
// bundle and the utility as a previous run left them (LiveMDM, the push token, the device keys),
// and the app delegate, which the system has not yet been told about.
class AppShellFixture : public servicestest::ServicesFixture {
 protected:
  AppShellFixture();
  ~AppShellFixture() override;

  // The app has run on this device before: a launch is not a first launch.
  static void markInstalled();
  static void setKeychainFlag(const std::string& key, bool value);
  static bool keychainFlag(const std::string& key);
  static bool defaultsFlag(const std::string& key);
  // Whether the app asked home for the screen of `flag` ("showDevices", "showSessions"): the flag
  // waits for a home not loaded yet, or the home that took it opens that screen half a second on.
  bool routedTo(const std::string& flag);
  // A shell asked to open on the codes ("showTPAScreen") opens there and clears the request.
  void expectOnCodesTabWhenAsked(const char* flag);
  // The account's record as stored, after `change`.
  static std::shared_ptr<keyvant::PVUser> editAccount(const std::string& kuid,
                                                      const std::function<void(keyvant::PVUser&)>& change);

  // What the system does before it launches the app: the delegate, the push registration, and the
  // window with the main storyboard's first screen, made key.
  void installApp();
  // installApp, then did-finish-launching with `options`, until the sign-in category is installed
  // and the main queue is idle.
  void launch(const nlohmann::json& options = nlohmann::json::object());
  // The main queue until the root is a `Screen`; the root, or null after the time limit.
  template <class Screen>
  std::shared_ptr<Screen> waitForRoot() {
    pumpUntil([this] { return std::dynamic_pointer_cast<Screen>(appRoot()) != nullptr; });
    return std::dynamic_pointer_cast<Screen>(appRoot());
  }
  // The main queue until a `Screen` is presented over the root; it, or null.
  template <class Screen>
  std::shared_ptr<Screen> waitForPresented() {
    pumpUntil([this] { return std::dynamic_pointer_cast<Screen>(presentedOverRoot()) != nullptr; });
    return std::dynamic_pointer_cast<Screen>(presentedOverRoot());
  }

  std::shared_ptr<platform::ui::ViewController> appRoot() const;
  std::shared_ptr<platform::ui::ViewController> presentedOverRoot() const;
  // The first screen of a navigation root, else the root.
  std::shared_ptr<platform::ui::ViewController> rootScreen() const;
  // A phone the previous version signed `kuid` in on: its sign-on items and the signed-in flag,
  // none of this version's account records.
  void leavePreviousVersionAccount(const std::string& kuid);

  std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
  std::shared_ptr<keyvant::AppDelegate> app;
  std::shared_ptr<platform::ui::Window> appWindow;
};

}  // namespace shelltest
