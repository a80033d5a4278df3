#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/NotificationToken.h"

namespace platform::ui {
class ViewController;
}

namespace kanalytics {

class KAEngine;

// The SDK's view of the running application: it registers the engine for the application's
// life-cycle notifications.
class KAnalyticsUIApplication {
 public:
  static KAnalyticsUIApplication& getInstance();

  // Ends every earlier registration first, so that no notification reaches the engine twice.
  void startListeners(KAEngine& engine);
  void stopListeners();

  // None in the background; else the key window's root screen followed along its presented screens.
  static std::shared_ptr<platform::ui::ViewController> topPresentedViewController();
  // NO for none and while the screen is being presented or dismissed.
  static bool canPresentFromViewController(const std::shared_ptr<platform::ui::ViewController>& controller);
  // Opens the address when the application can open it; the handler is never called.
  void ka_openURL(const std::string& url);

  // While one of the SDK's own alert or update screens shows.
  bool analyticsScreenIsActive() const { return analyticsScreenIsActive_; }
  void setAnalyticsScreenIsActive(bool active) { analyticsScreenIsActive_ = active; }

 private:
  std::mutex mutex_;
  std::vector<platform::NotificationToken> observations_;
  std::atomic<bool> analyticsScreenIsActive_{false};
};

}  // namespace kanalytics
