#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace platform::ui {

// A drag: the touch system's stand-in moves it through its states and sets how far the finger has
// gone since it began.
class PanGestureRecognizer : public GestureRecognizer {
 public:
  // How far the finger has moved since the drag began, in window points; the stand-in keeps no
  // transform, so it reads the same in every view.
  Point translationInView(const View& /*view*/) const { return translation_; }
  void setTranslation(Point translation) { translation_ = translation; }

 private:
  Point translation_;
};

}  // namespace platform::ui
