/*
 * Takes a recogniser from an offered touch through its states. receiveTouch admits the touch and
 * returns the state to possible; setState then asks the delegate where needed and sends the
 * actions.
 */
#include "platform/ui/GestureRecognizer.h"

#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/View.h"

namespace platform::ui {

Point GestureRecognizer::locationInView(const View& view) const {
  return view.convertFromWindow(locationInWindow_);
}

bool GestureRecognizer::receiveTouch(const std::shared_ptr<View>& touchedView, Point locationInWindow) {
  if (!enabled_ || !view()) return false;
  if (auto delegate = this->delegate(); delegate && !delegate->shouldReceiveTouch(*this, touchedView)) {
    return false;
  }
  // Assigned directly, so no target is told; this also frees a recogniser that failed on an
  // earlier touch.
  state_ = GestureRecognizerState::possible;
  locationInWindow_ = locationInWindow;
  return true;
}

void GestureRecognizer::setState(GestureRecognizerState state) {
  if (state_ == GestureRecognizerState::failed && state != GestureRecognizerState::possible) return;
  // A gesture may go from possible straight to ended, so both states count as a beginning; began
  // followed by ended asks the delegate only once.
  const bool recognizing = state == GestureRecognizerState::began || state == GestureRecognizerState::ended;
  if (recognizing && state_ == GestureRecognizerState::possible) {
    if (auto delegate = this->delegate(); delegate && !delegate->gestureRecognizerShouldBegin(*this)) {
      state_ = GestureRecognizerState::failed;
      return;
    }
  }
  // Stored before the actions go out, so a target reading state() sees the new state.
  state_ = state;
  switch (state) {
    case GestureRecognizerState::began:
    case GestureRecognizerState::changed:
    case GestureRecognizerState::ended:
    case GestureRecognizerState::cancelled:
      actions_.send(*this);
      break;
    case GestureRecognizerState::possible:
    case GestureRecognizerState::failed:
      break;
  }
}

}  // namespace platform::ui
