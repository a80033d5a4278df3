/*
 * Turns a typed event into its catalogue id and passes it to the analytics engine; a value without
 * an id stops there. A plain event also goes to the app's facade, while timed ones go to the
 * engine alone.
 */
#include "app/KAnalyticsExtension.h"

#include "KAnalytics/common/KABundle.h"
#include "KAnalytics/common/KAEngine.h"
#include "app/AnalyticsFacade.h"
#include "app/KAEventsExtension.h"

namespace keyvant {

std::optional<std::string> KAnalytics::eventID(KAEventType forType) { return KAEventsExtension::eventID(forType); }

void KAnalytics::trackEvent(KAEventType withType) { trackEvent(withType, std::nullopt); }

void KAnalytics::trackEvent(KAEventType withType, const std::optional<platform::PropertyValue>& andProperties) {
  const auto id = eventID(withType);
  // Returns before either receiver is told, so the facade is not given an event the engine cannot
  // be given.
  if (!id) return;
  // The facade sees every screen's event; the engine gets it by the catalogue's id.
  AnalyticsFacade::shared()->trackEvent(withType);
  kanalytics::KAEngine::getInstance().trackEvent(*id, andProperties, false);
}

void KAnalytics::startTimedEvent(KAEventType withType, const std::optional<platform::PropertyValue>& andProperties) {
  if (const auto id = eventID(withType)) kanalytics::KAEngine::getInstance().startTimedEvent(*id, andProperties);
}

// The id is all this passes on, so give it the same type as the startTimedEvent it ends.
void KAnalytics::endTimedEvent(KAEventType withType) {
  if (const auto id = eventID(withType)) kanalytics::KAEngine::getInstance().endTimedEvent(*id);
}

void KAnalytics::setCustomEventsProtocol() {
  kanalytics::KABundle::getInstance().setEventsProtocolClass(std::make_shared<const KAEventsExtension>());
}

}  // namespace keyvant
