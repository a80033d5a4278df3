#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/foundation/NotificationToken.h"

namespace platform::ui {
class ViewController;
}

namespace kanalytics {

class KAEngine;

// The SDK's view of the running application: it registers the engine for the application's
// life-cycle notifications and finds the screen on top. Main thread only, but for the listeners.
class KAnalyticsUIApplication {
 public:
  static KAnalyticsUIApplication& getInstance();

  // Ends every earlier registration first, so that no notification reaches the engine twice.
  void startListeners(KAEngine& engine);
  void stopListeners();

  // The screen the user sees under the key window's root: through presented screens, the
  // navigation stack's top and the selected tab. None while the app is in the background.
  static std::shared_ptr<platform::ui::ViewController> getTopMostController();
  // The last screen presented over the key window's root, which can present the next; none
  // without a key window.
  static std::shared_ptr<platform::ui::ViewController> topMostPresentedController();

 private:
  std::mutex mutex_;
  std::vector<platform::NotificationToken> observations_;
};

}  // namespace kanalytics
