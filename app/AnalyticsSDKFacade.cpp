#include "app/AnalyticsSDKFacade.h"

#include "KAnalytics/common/KAnalytics.h"

namespace keyvant {

void AnalyticsSDKFacade::initializeWithVerbose(bool verbose) { kanalytics::KAnalytics::initializeWithVerbose(verbose); }

}  // namespace keyvant
