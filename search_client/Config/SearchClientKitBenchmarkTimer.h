#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace searchclient {

// A stopwatch on the monotonic clock, for logging how long requests and parsing take.
class SearchClientKitBenchmarkTimer {
 public:
  using Instant = std::chrono::nanoseconds;

  // Starts at once.
  SearchClientKitBenchmarkTimer();

  std::optional<Instant> startTime() const { return startTime_; }
  void setStartTime(std::optional<Instant> time) { startTime_ = time; }
  std::optional<Instant> endTime() const { return endTime_; }
  void setEndTime(std::optional<Instant> time) { endTime_ = time; }

  void start();
  // Each stops the watch and answers the elapsed time: milliseconds, nanoseconds, seconds.
  double stop();
  double stopAndTimeTakenInNanoSeconds();
  double stopAndTimeTakenInSeconds();
  // Elapsed nanoseconds divided by `devisor`; absent until stopped, and when the end lies before the
  // start.
  std::optional<double> duration(std::int64_t devisor) const;

 private:
  double stopAndDivideBy(std::int64_t devisor);

  std::optional<Instant> startTime_;
  std::optional<Instant> endTime_;
};

}  // namespace searchclient
