#pragma once

#include <optional>
#include <string>

#include "app/KAEventType.h"
#include "platform/foundation/PropertyValue.h"

namespace keyvant {

// The class operations the app adds to the analytics SDK's facade. A value outside the catalogue
// reaches nothing.
class KAnalytics {
 public:
  static std::optional<std::string> eventID(KAEventType forType);
  static void trackEvent(KAEventType withType);
  static void trackEvent(KAEventType withType, const std::optional<platform::PropertyValue>& andProperties);
  static void startTimedEvent(KAEventType withType, const std::optional<platform::PropertyValue>& andProperties);
  static void endTimedEvent(KAEventType withType);
  // Hands the SDK the app's catalogue; the SDK's start-up runs it first.
  static void setCustomEventsProtocol();
};

}  // namespace keyvant
