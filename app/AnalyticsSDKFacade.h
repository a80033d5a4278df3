#pragma once

#include "app/AnalyticsFacade.h"

namespace keyvant {

// The app's analytics calls bound to the analytics SDK, which starts from the app's
// "KAnalytics-Config.plist" and information list. Catalogue events reach the SDK's engine by their
// ids from the app's own event catalogue, not through this facade.
class AnalyticsSDKFacade : public AnalyticsFacade {
 public:
  void initializeWithVerbose(bool verbose) override;
};

}  // namespace keyvant
