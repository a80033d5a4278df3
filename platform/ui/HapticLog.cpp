/*
 * Holds the single shared log, created on first use.
 */
#include "platform/ui/HapticLog.h"

namespace platform::ui {

HapticLog& HapticLog::shared() {
  static HapticLog log;
  return log;
}

}  // namespace platform::ui
