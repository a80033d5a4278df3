#include "app/KAnalyticsExtension.h"

#include "app/AnalyticsFacade.h"

namespace keyvant {

void KAnalytics::trackEvent(KAEventType withType) {
  const auto raw = static_cast<int>(withType);
  if (raw < 0 || raw >= kKAEventTypeCount) return;
  AnalyticsFacade::shared()->trackEvent(withType);
}

}  // namespace keyvant
