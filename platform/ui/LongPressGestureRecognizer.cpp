/*
 * Plays a whole press through the recogniser's states within one call, with a changed state in
 * between when the finger moves; a touch that is not received sets no state.
 */
#include "platform/ui/LongPressGestureRecognizer.h"

namespace platform::ui {

bool LongPressGestureRecognizer::recognizeLongPress(const std::shared_ptr<View>& touchedView,
                                                    Point locationInWindow) {
  if (!receiveTouch(touchedView, locationInWindow)) return false;
  setState(GestureRecognizerState::began);
  setState(GestureRecognizerState::ended);
  return true;
}

bool LongPressGestureRecognizer::recognizePressAndMove(const std::shared_ptr<View>& touchedView, Point from,
                                                       Point to) {
  if (!receiveTouch(touchedView, from)) return false;
  setState(GestureRecognizerState::began);
  // Setting began can leave the gesture failed; nothing more is sent then, yet the press counts as
  // taken.
  if (state() == GestureRecognizerState::failed) return true;
  receiveTouch(touchedView, to);
  setState(GestureRecognizerState::changed);
  setState(GestureRecognizerState::ended);
  return true;
}

}  // namespace platform::ui
