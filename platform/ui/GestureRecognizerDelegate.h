#pragma once

#include <memory>

namespace platform::ui {

class GestureRecognizer;
class View;

class GestureRecognizerDelegate {
 public:
  virtual ~GestureRecognizerDelegate() = default;

  // `touchedView` is the deepest view under the touch.
  virtual bool shouldReceiveTouch(GestureRecognizer&, const std::shared_ptr<View>& /*touchedView*/) {
    return true;
  }
  // Asked as the recogniser leaves the possible state for began; false makes it fail instead.
  virtual bool gestureRecognizerShouldBegin(GestureRecognizer& /*recognizer*/) { return true; }
  // Whether the recogniser may work while `other` works too.
  virtual bool shouldRecognizeSimultaneously(GestureRecognizer& /*recognizer*/,
                                             GestureRecognizer& /*other*/) {
    return false;
  }
  // Whether `other` must wait until this recogniser has failed.
  virtual bool shouldBeRequiredToFailBy(GestureRecognizer& /*recognizer*/, GestureRecognizer& /*other*/) {
    return false;
  }
};

}  // namespace platform::ui
