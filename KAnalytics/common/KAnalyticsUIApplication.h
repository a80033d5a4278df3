#pragma once

#include <atomic>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NotificationToken.h"

namespace platform::ui {
class Application;
class Color;
class NavigationController;
class ViewController;
class Window;
}  // namespace platform::ui

namespace kanalytics {

class KAEngine;
}  // namespace kanalytics

namespace kanalytics {

// The SDK's view of the running application: it registers the engine for the application's
// life-cycle notifications and finds the screen on top. Main thread only, but for the listeners.
class KAnalyticsUIApplication {
 public:
  static KAnalyticsUIApplication& getInstance();

  // Ends every earlier registration first, so that no notification reaches the engine twice.
  void startListeners(KAEngine& engine);
  void stopListeners();
  // Only the end of launching reaches the engine from now on.
  void listenForLaunchOnly(KAEngine& engine);
  // The engine the moments go to.
  KAEngine* delegate() const { return delegate_; }

  // Absent inside an app extension, which has no shared application.
  static platform::ui::Application* sharedApplication();
  // Main thread only: the application's key window; the key window's root screen followed along
  // its presented screens (none in the background); whether a screen may present now.
  static std::shared_ptr<platform::ui::Window> keyWindow();
  static std::shared_ptr<platform::ui::ViewController> topPresentedViewController();
  static bool canPresentFromViewController(const std::shared_ptr<platform::ui::ViewController>& controller);
  // A new privacy settings screen, from the SDK's storyboard.
  static std::shared_ptr<platform::ui::ViewController> getAnalyticSettingsController();
  // Pushes a new privacy settings screen on `navigation`, else on the app's own navigation
  // (navigationController); nothing otherwise.
  static void openPIIManagerControllerWithNavigationController(
      const std::shared_ptr<platform::ui::NavigationController>& navigation);
  // The navigation the user sees under the key window's root; none in the background.
  static std::shared_ptr<platform::ui::NavigationController> navigationController();
  // Through the last column of a split view, the selected tab and presented screens down to a
  // navigation controller, else the navigation of the screen reached.
  static std::shared_ptr<platform::ui::NavigationController> topViewControllerWithRootViewController(
      const std::shared_ptr<platform::ui::ViewController>& rootViewController);
  // The tint of the app's bars: its navigation bar's, else the two bars' appearances in turn.
  static std::optional<platform::ui::Color> primaryColor();
  // Whether a screen of the class (or a subclass) is on the navigation's stack.
  template <class ScreenClass>
  static bool checkIfViewControllerClass(const std::shared_ptr<platform::ui::NavigationController>& isInNavigationController) {
    for (const auto& screen : navigationStack(isInNavigationController)) {
      if (std::dynamic_pointer_cast<ScreenClass>(screen)) return true;
    }
    return false;
  }
  // Whether one of the SDK's own screens is on top: its navigation presented, or its alert as the
  // window's root; in the background, what those screens last reported.
  static bool isAnalyticsScreenActive();
  // Opens the address when the application can open it; the options and the handler are unused.
  void ka_openURL(const std::string& url, const nlohmann::json& options,
                  const std::function<void(bool)>& completionHandler);
  void ka_openURL(const std::string& url);

  // Whether one of the SDK's own alert screens is up; they set it.
  bool analyticsScreenIsActive() const { return analyticsScreenIsActive_; }
  void setAnalyticsScreenIsActive(bool active) { analyticsScreenIsActive_ = active; }
  // topVisibleViewController of the key window's root; none while the app is in the background.
  static std::shared_ptr<platform::ui::ViewController> getTopMostController();
  // Through the last column of a split view, the selected tab, a navigation's visible screen, a
  // presented screen and the last child screen, to the screen the user sees. Of a pager's pages,
  // the one in sight counts as its last child.
  static std::shared_ptr<platform::ui::ViewController> topVisibleViewController(
      const std::shared_ptr<platform::ui::ViewController>& controller);

 private:
  using Listener = std::pair<const char*, void (KAEngine::*)()>;
  void listen(KAEngine& engine, const std::vector<Listener>& listeners);
  static std::vector<std::shared_ptr<platform::ui::ViewController>> navigationStack(
      const std::shared_ptr<platform::ui::NavigationController>& navigation);

  std::mutex mutex_;
  std::vector<platform::NotificationToken> observations_;
  std::atomic<KAEngine*> delegate_ = nullptr;
  std::atomic<bool> analyticsScreenIsActive_ = false;
};

}  // namespace kanalytics
