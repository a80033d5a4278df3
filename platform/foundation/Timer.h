#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/foundation/RunLoop.h"

namespace platform {

// A timer on the main run loop. The run loop keeps a valid timer alive; a repeating timer that
// missed several deadlines fires once and keeps its original rhythm.
class Timer : public std::enable_shared_from_this<Timer> {
 public:
  using Block = std::function<void(Timer&)>;

  static std::shared_ptr<Timer> scheduledTimer(std::chrono::milliseconds interval, bool repeats,
                                               Block block);

  void invalidate();
  bool isValid() const;
  std::chrono::milliseconds timeInterval() const { return interval_; }

  struct PrivateTag {
    explicit PrivateTag() = default;
  };
  Timer(PrivateTag, std::chrono::milliseconds interval, bool repeats, Block block);

 private:
  void scheduleAt(std::chrono::nanoseconds deadline);
  void fireAt(std::chrono::nanoseconds deadline);

  const std::chrono::milliseconds interval_;
  const bool repeats_;
  Block block_;
  mutable std::mutex mutex_;
  bool valid_ = true;
  RunLoop::TimerId scheduled_ = 0;
};

}  // namespace platform
