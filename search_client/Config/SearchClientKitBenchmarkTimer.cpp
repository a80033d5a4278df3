/*
 * Measures elapsed time between two readings of the platform's monotonic clock. Each stop takes a
 * new end against the same start, so stopping twice gives the time since the start both times.
 */
#include "search_client/Config/SearchClientKitBenchmarkTimer.h"

#include "platform/foundation/Clock.h"

namespace searchclient {
namespace {

constexpr std::int64_t kNanosecondsPerMillisecond = 1'000'000;
constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

SearchClientKitBenchmarkTimer::Instant now() { return platform::Clock::current()->monotonic(); }

}  // namespace

SearchClientKitBenchmarkTimer::SearchClientKitBenchmarkTimer() : startTime_(now()) {}

// The earlier end is kept; once the start has moved past it, duration answers nothing until the
// next stop.
void SearchClientKitBenchmarkTimer::start() { startTime_ = now(); }

double SearchClientKitBenchmarkTimer::stop() { return stopAndDivideBy(kNanosecondsPerMillisecond); }

double SearchClientKitBenchmarkTimer::stopAndTimeTakenInNanoSeconds() { return stopAndDivideBy(1); }

double SearchClientKitBenchmarkTimer::stopAndTimeTakenInSeconds() {
  return stopAndDivideBy(kNanosecondsPerSecond);
}

std::optional<double> SearchClientKitBenchmarkTimer::duration(std::int64_t devisor) const {
  if (!startTime_ || !endTime_ || *endTime_ < *startTime_ || devisor == 0) return std::nullopt;
  // Both sides become double first to keep the fraction: 1,500,000 ns divided by 1,000,000 gives
  // 1.5 ms.
  return static_cast<double>((*endTime_ - *startTime_).count()) / static_cast<double>(devisor);
}

double SearchClientKitBenchmarkTimer::stopAndDivideBy(std::int64_t devisor) {
  endTime_ = now();
  // 0.0 stands for no valid span, for instance when the start was cleared through setStartTime.
  return duration(devisor).value_or(0.0);
}

}  // namespace searchclient
