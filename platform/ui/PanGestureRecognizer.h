#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace platform::ui {

// A drag of the finger; the touch system's stand-in sets how far it has moved.
class PanGestureRecognizer : public GestureRecognizer {
 public:
  // How far the finger moved since the pan began, in the pan's own view.
  Point translationInView() const { return translation_; }
  void setTranslation(Point translation) { translation_ = translation; }

 private:
  Point translation_;
};

}  // namespace platform::ui
