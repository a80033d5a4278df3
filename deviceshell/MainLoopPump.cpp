#include "deviceshell/MainLoopPump.h"

#include "platform/foundation/IdleCondition.h"

namespace deviceshell {

bool MainLoopPump::settle(std::chrono::milliseconds limit) { return platform::IdleCondition::await(limit); }

}  // namespace deviceshell
