/*
 * Moves the recogniser straight to ended when receiveTouch accepts the touch, and otherwise
 * reports false.
 */
#include "platform/ui/TapGestureRecognizer.h"

namespace platform::ui {

bool TapGestureRecognizer::recognizeTap(const std::shared_ptr<View>& touchedView, Point locationInWindow) {
  if (!receiveTouch(touchedView, locationInWindow)) return false;
  setState(GestureRecognizerState::ended);
  return true;
}

}  // namespace platform::ui
