#include "platform/foundation/IdleCondition.h"

#include "platform/foundation/ActivityTracker.h"
#include "platform/foundation/RunLoop.h"

namespace platform {

bool IdleCondition::holds(std::size_t resting) {
  // The count first: work on another thread queues what it hands back before its token ends, so
  // once the count is zero the main queue already holds everything that will still come.
  return ActivityTracker::shared().underWay() <= resting && !RunLoop::main().hasDueWork();
}

bool IdleCondition::await(std::chrono::milliseconds realTimeLimit) {
  return RunLoop::main().runUntil([] { return holds(); }, realTimeLimit);
}

bool IdleCondition::await(std::chrono::milliseconds realTimeLimit, const std::function<std::size_t()>& resting) {
  return RunLoop::main().runUntil([&resting] { return holds(resting ? resting() : 0); }, realTimeLimit);
}

}  // namespace platform
