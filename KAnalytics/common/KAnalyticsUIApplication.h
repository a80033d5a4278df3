#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/NotificationToken.h"

namespace platform::ui {
class NavigationController;
class ViewController;
}

namespace kanalytics {

class KAEngine;
}  // namespace kanalytics

namespace platform::ui {
class NavigationController;
class ViewController;
class Window;
}  // namespace platform::ui

namespace kanalytics {

// The SDK's view of the running application: it registers the engine for the application's
// life-cycle notifications and finds the screen on top. Main thread only, but for the listeners.
class KAnalyticsUIApplication {
 public:
  static KAnalyticsUIApplication& getInstance();

  // Ends every earlier registration first, so that no notification reaches the engine twice.
  void startListeners(KAEngine& engine);
  void stopListeners();

  // Main thread only: the application's key window; the key window's root screen followed along
  // its presented screens (none in the background); whether a screen may present now.
  static std::shared_ptr<platform::ui::Window> keyWindow();
  static std::shared_ptr<platform::ui::ViewController> topPresentedViewController();
  static bool canPresentFromViewController(const std::shared_ptr<platform::ui::ViewController>& controller);
  // A new privacy settings screen, from the SDK's storyboard.
  static std::shared_ptr<platform::ui::ViewController> getAnalyticSettingsController();
  // Pushes a new privacy settings screen on `navigation`, else on the SDK's own navigation when it
  // is the top presented screen; nothing otherwise.
  static void openPIIManagerControllerWithNavigationController(
      const std::shared_ptr<platform::ui::NavigationController>& navigation);
  // Opens the address when the application can open it; the handler is never called.
  void ka_openURL(const std::string& url);

  // Whether one of the SDK's own alert screens is up; they set it.
  bool analyticsScreenIsActive() const { return analyticsScreenIsActive_; }
  void setAnalyticsScreenIsActive(bool active) { analyticsScreenIsActive_ = active; }
  // The screen the user sees under the key window's root: through presented screens, the
  // navigation stack's top and the selected tab. None while the app is in the background.
  static std::shared_ptr<platform::ui::ViewController> getTopMostController();

 private:
  std::mutex mutex_;
  std::vector<platform::NotificationToken> observations_;
  std::atomic<bool> analyticsScreenIsActive_ = false;
};

}  // namespace kanalytics
