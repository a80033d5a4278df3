#pragma once

#include "app/KAEventType.h"

namespace keyvant {

// The class operations the app adds to the analytics SDK's facade.
class KAnalytics {
 public:
  // Records the catalogue event without properties; a value outside the catalogue records nothing.
  static void trackEvent(KAEventType withType);
};

}  // namespace keyvant
