#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

namespace platform {

// The app at rest: no work under way on another thread (ActivityTracker), nothing queued on the
// main queue and no timer due on the current clock. Tests and the device shell wait for it to know
// that what they set off has ended, rather than for a moment in which nothing happened to run.
class IdleCondition {
 public:
  // Main thread only, between turns of the main run loop. `resting` pieces of work under way count
  // as rest (see below).
  static bool holds(std::size_t resting = 0);
  // Turns the main run loop until the condition holds (true) or `realTimeLimit` of real time has
  // passed (false). Main thread only.
  static bool await(std::chrono::milliseconds realTimeLimit);
  // The same, counting as rest the pieces of work `resting` names: work a test or the shell keeps
  // waiting on purpose (a reply a local server holds until it is released).
  static bool await(std::chrono::milliseconds realTimeLimit, const std::function<std::size_t()>& resting);
};

}  // namespace platform
