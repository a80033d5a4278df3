#pragma once

#include "platform/foundation/NotificationToken.h"

namespace kanalytics {

// Keeps the SDK's proxy in front of whatever delegate the host gives the default watch session.
class WCSessionTrackable {
 public:
  // Once per process, before the host sets its delegate.
  static void load();
  // On the main thread, after each change of the session's delegate.
  static void observeDelegateChange();
};

}  // namespace kanalytics
