#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace platform::ui {

// Two fingers moving apart or together; the touch system's stand-in sets the scale. Targets may
// read the scale and set it back to 1, so that the next change is measured from there.
class PinchGestureRecognizer : public GestureRecognizer {
 public:
  // The fingers' distance now over their distance when the pinch began (or at the last reset).
  double scale() const { return scale_; }
  void setScale(double scale) { scale_ = scale; }

 private:
  double scale_ = 1;
};

}  // namespace platform::ui
