#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

namespace deviceshell {

// Turns the main run loop for the shell, on the main thread, until what a command set off has
// ended across threads (see platform::IdleCondition), or until a signal the Interruption caught.
class MainLoopPump {
 public:
  // How long the phone waits for the app to come to rest when nothing else is said: long enough
  // for a road of several requests on a machine loaded many times over.
  static constexpr std::chrono::seconds kSettleLimit{60};

  // Until the app is idle (true), or `limit` of real time has passed or a signal came (false).
  static bool settle(std::chrono::milliseconds limit = kSettleLimit);
  // The same, with the requests `held` counts (held on purpose by a server) taken as at rest.
  static bool settle(std::chrono::milliseconds limit, const std::function<std::size_t()>& held);
};

}  // namespace deviceshell
