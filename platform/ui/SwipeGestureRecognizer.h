#pragma once

#include <memory>

#include "platform/ui/GestureRecognizer.h"

namespace platform::ui {

// A discrete gesture: a swipe in the recogniser's direction goes straight to ended; a swipe in
// another direction is not taken.
class SwipeGestureRecognizer : public GestureRecognizer {
 public:
  enum class Direction { right, left, up, down };

  Direction direction() const { return direction_; }
  void setDirection(Direction direction) { direction_ = direction; }

  // A swipe on `touchedView` starting at `locationInWindow`; true when the recogniser took it and
  // told its targets.
  bool recognizeSwipe(const std::shared_ptr<View>& touchedView, Point locationInWindow, Direction direction);

 private:
  Direction direction_ = Direction::right;
};

}  // namespace platform::ui
