#include "platform/ui/AnimationLog.h"

namespace platform::ui {

AnimationLog& AnimationLog::shared() {
  static AnimationLog log;
  return log;
}

}  // namespace platform::ui
