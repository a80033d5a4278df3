#include "deviceshell/MainLoopPump.h"

#include "platform/foundation/IdleCondition.h"

namespace deviceshell {

bool MainLoopPump::settle(std::chrono::milliseconds limit) { return platform::IdleCondition::await(limit); }

bool MainLoopPump::settle(std::chrono::milliseconds limit, const std::function<std::size_t()>& held) {
  return platform::IdleCondition::await(limit, held);
}

}  // namespace deviceshell
