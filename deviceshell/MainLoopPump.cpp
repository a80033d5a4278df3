#include "deviceshell/MainLoopPump.h"

#include <thread>

#include "platform/foundation/RunLoop.h"

namespace deviceshell {
namespace {

constexpr int kMaxSettleTurns = 1000;
// Long enough for a reply handed between threads to come back; short enough not to be noticed.
constexpr auto kQuietPeriod = std::chrono::milliseconds(150);
constexpr auto kPollInterval = std::chrono::milliseconds(1);

}  // namespace

void MainLoopPump::settle() {
  for (int turn = 0; turn < kMaxSettleTurns && platform::RunLoop::main().runOnce(); ++turn) {
  }
}

void MainLoopPump::untilIdle(std::chrono::milliseconds limit) {
  using Steady = std::chrono::steady_clock;
  const auto deadline = Steady::now() + limit;
  auto lastWork = Steady::now();
  while (Steady::now() < deadline) {
    if (platform::RunLoop::main().runOnce()) {
      lastWork = Steady::now();
    } else if (Steady::now() - lastWork >= kQuietPeriod) {
      return;
    } else {
      // The run loop offers no wait that leaves the work to us, and we must see whether any ran.
      std::this_thread::sleep_for(kPollInterval);
    }
  }
}

void MainLoopPump::forRealTime(std::chrono::milliseconds duration) {
  platform::RunLoop::main().runUntil([] { return false; }, duration);
}

}  // namespace deviceshell
