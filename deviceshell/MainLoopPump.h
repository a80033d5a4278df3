#pragma once

#include <chrono>

#include "deviceshell/PlatformNames.h"

namespace deviceshell {

// Turns the main run loop for the shell, on the main thread.
class MainLoopPump {
 public:
  // Runs what is queued and due, turn after turn, until nothing is left. Bounded, so that work
  // that keeps queueing more work cannot hang the shell.
  static void settle();
  // Until nothing has run for a moment, so that replies from other threads have come back, or
  // until `limit` of real time has passed.
  static void untilIdle(std::chrono::milliseconds limit);
  // For `duration` of real time.
  static void forRealTime(std::chrono::milliseconds duration);
};

}  // namespace deviceshell
