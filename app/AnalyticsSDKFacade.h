#pragma once

#include "app/AnalyticsFacade.h"

namespace keyvant {

// The app's analytics calls bound to the analytics SDK, which starts from the app's
// "KAnalytics-Config.plist" and information list.
class AnalyticsSDKFacade : public AnalyticsFacade {
 public:
  void initializeWithVerbose(bool verbose) override;
  void trackEvent(KAEventType type) override;
};

}  // namespace keyvant
