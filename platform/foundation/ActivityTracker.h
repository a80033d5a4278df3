#pragma once

#include <atomic>
#include <cstddef>

namespace platform {

// Counts the work under way away from the main run loop that will end by itself or come back to
// it: a URL task in flight, a task queued or running on a background queue, a push a local server
// is handing over. Whoever starts such work holds a token until the work, and anything it hands
// back to a queue, is on its way; so the count reaches zero only once nothing more can arrive from
// another thread. See IdleCondition.
class ActivityTracker {
 public:
  // One piece of work under way, for as long as the token lives and has not ended. Movable, so
  // that it travels with the work to the thread that finishes it.
  class Token {
   public:
    Token() = default;
    Token(Token&& other) noexcept;
    Token& operator=(Token&& other) noexcept;
    ~Token() { end(); }
    Token(const Token&) = delete;
    Token& operator=(const Token&) = delete;

    // The work is over; later calls do nothing.
    void end();

   private:
    friend class ActivityTracker;
    explicit Token(ActivityTracker& tracker) : tracker_(&tracker) {}

    ActivityTracker* tracker_ = nullptr;
  };

  static ActivityTracker& shared();

  Token begin();
  std::size_t underWay() const { return underWay_.load(); }

 private:
  std::atomic<std::size_t> underWay_{0};
};

}  // namespace platform
