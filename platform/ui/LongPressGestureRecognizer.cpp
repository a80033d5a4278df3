#include "platform/ui/LongPressGestureRecognizer.h"

namespace platform::ui {

bool LongPressGestureRecognizer::recognizeLongPress(const std::shared_ptr<View>& touchedView,
                                                    Point locationInWindow) {
  if (!receiveTouch(touchedView, locationInWindow)) return false;
  setState(GestureRecognizerState::began);
  setState(GestureRecognizerState::ended);
  return true;
}

}  // namespace platform::ui
