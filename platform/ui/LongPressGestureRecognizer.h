#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace platform::ui {

// A continuous gesture: a press held for the minimum duration begins, lifting the finger ends.
class LongPressGestureRecognizer : public GestureRecognizer {
 public:
  // Seconds.
  double minimumPressDuration() const { return minimumPressDuration_; }
  void setMinimumPressDuration(double seconds) { minimumPressDuration_ = seconds; }

  // A whole press on `touchedView`: began, then ended. True when the recogniser took it.
  bool recognizeLongPress(const std::shared_ptr<View>& touchedView, Point locationInWindow);
  // A press on `touchedView` that moves while held: began at `from`, changed at `to`, ended
  // there (all in the window). True when the recogniser took it.
  bool recognizePressAndMove(const std::shared_ptr<View>& touchedView, Point from, Point to);

 private:
  double minimumPressDuration_ = 0.5;
};

}  // namespace platform::ui
