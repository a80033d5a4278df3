#pragma once

namespace searchkit {

// The process-wide keyboard state the snackbar follows; made by start-up.
class KSKeyBoardListener {
 public:
  // The keyboard's frame and visibility are still to come: the listener only exists.
  static KSKeyBoardListener& shared() {
    static KSKeyBoardListener listener;
    return listener;
  }
};

}  // namespace searchkit
