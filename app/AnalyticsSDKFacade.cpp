#include "app/AnalyticsSDKFacade.h"

#include <string>

#include "KAnalytics/common/KAnalytics.h"

namespace keyvant {

void AnalyticsSDKFacade::initializeWithVerbose(bool verbose) { kanalytics::KAnalytics::initializeWithVerbose(verbose); }

void AnalyticsSDKFacade::trackEvent(KAEventType type) {
  kanalytics::KAnalytics::trackEvent(std::to_string(static_cast<int>(type)), std::nullopt, false);
}

}  // namespace keyvant
