/*
 * Counts work under way through move-only tokens: begin adds one and the token's end takes it off
 * once, because moving or ending a token leaves its tracker pointer null.
 */
#include "platform/foundation/ActivityTracker.h"

#include <utility>

namespace platform {

ActivityTracker::Token::Token(Token&& other) noexcept : tracker_(std::exchange(other.tracker_, nullptr)) {}

ActivityTracker::Token& ActivityTracker::Token::operator=(Token&& other) noexcept {
  if (this != &other) {
    // The overwritten token may still hold a count, which would otherwise never be taken off.
    end();
    tracker_ = std::exchange(other.tracker_, nullptr);
  }
  return *this;
}

void ActivityTracker::Token::end() {
  if (auto* tracker = std::exchange(tracker_, nullptr)) --tracker->underWay_;
}

ActivityTracker& ActivityTracker::shared() {
  static ActivityTracker instance;
  return instance;
}

ActivityTracker::Token ActivityTracker::begin() {
  ++underWay_;
  return Token(*this);
}

}  // namespace platform
