#pragma once

#include <mutex>
#include <vector>

#include "platform/foundation/NotificationToken.h"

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

 private:
  std::mutex mutex_;
  std::vector<platform::NotificationToken> observations_;
};

}  // namespace kanalytics
