/*
 * Runs the main run loop until the app is idle, a signal was noted or the limit has passed; the
 * shorter overload passes on no held requests.
 */
#include "deviceshell/MainLoopPump.h"

#include "deviceshell/Interruption.h"
#include "platform/foundation/IdleCondition.h"
#include "platform/foundation/RunLoop.h"

namespace deviceshell {

bool MainLoopPump::settle(std::chrono::milliseconds limit) { return settle(limit, nullptr); }

bool MainLoopPump::settle(std::chrono::milliseconds limit, const std::function<std::size_t()>& held) {
  const auto interrupted = [] { return Interruption::signal() != 0; };
  const bool ended = platform::RunLoop::main().runUntil(
      [&] { return interrupted() || platform::IdleCondition::holds(held ? held() : 0); }, limit);
  // A signal ends the loop as well, so it is asked again here to tell it from rest.
  return ended && !interrupted();
}

}  // namespace deviceshell
