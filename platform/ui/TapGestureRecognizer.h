#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace platform::ui {

// A discrete gesture: a tap that is received goes straight to ended.
class TapGestureRecognizer : public GestureRecognizer {
 public:
  int numberOfTapsRequired() const { return tapsRequired_; }
  void setNumberOfTapsRequired(int taps) { tapsRequired_ = taps; }

  // A tap on `touchedView`; true when the recogniser took it and told its targets.
  bool recognizeTap(const std::shared_ptr<View>& touchedView, Point locationInWindow);

 private:
  int tapsRequired_ = 1;
};

}  // namespace platform::ui
