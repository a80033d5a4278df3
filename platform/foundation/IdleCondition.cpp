#include "platform/foundation/IdleCondition.h"

#include "platform/foundation/ActivityTracker.h"
#include "platform/foundation/RunLoop.h"

namespace platform {

bool IdleCondition::holds() {
  // The count first: work on another thread queues what it hands back before its token ends, so
  // once the count is zero the main queue already holds everything that will still come.
  return ActivityTracker::shared().underWay() == 0 && !RunLoop::main().hasDueWork();
}

bool IdleCondition::await(std::chrono::milliseconds realTimeLimit) {
  return RunLoop::main().runUntil(holds, realTimeLimit);
}

}  // namespace platform
