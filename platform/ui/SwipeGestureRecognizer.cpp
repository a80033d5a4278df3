/*
 * Matches a swipe against the recogniser's direction, then ends the gesture at once.
 */
#include "platform/ui/SwipeGestureRecognizer.h"

namespace platform::ui {

bool SwipeGestureRecognizer::recognizeSwipe(const std::shared_ptr<View>& touchedView, Point locationInWindow,
                                            Direction direction) {
  // A wrong direction is turned away before receiveTouch is asked.
  if (direction != direction_ || !receiveTouch(touchedView, locationInWindow)) return false;
  setState(GestureRecognizerState::ended);
  return true;
}

}  // namespace platform::ui
