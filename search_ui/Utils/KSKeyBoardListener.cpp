/*
 * Records where the keyboard is and whether it is up, and passes each change to one delegate. A
 * single shared listener observes the will-show and will-hide notifications, and both handlers end
 * in update, which stores the new state and then calls the delegate.
 */
#include "search_ui/Utils/KSKeyBoardListener.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Keyboard.h"

namespace searchkit {

namespace ui = platform::ui;

// Observing starts with the object, so a keyboard shown before the first call of shared() goes
// unrecorded.
KSKeyBoardListener::KSKeyBoardListener() { observe(); }

KSKeyBoardListener& KSKeyBoardListener::shared() {
  static KSKeyBoardListener listener;
  return listener;
}

void KSKeyBoardListener::reset() {
  auto& listener = shared();
  listener.keyboardFrame_ = {};
  listener.delegate_.reset();
  listener.isKeyBoardOn_ = false;
  // Needed because reset keeps the same object, whose constructor doesn't run again.
  listener.observe();
}

void KSKeyBoardListener::observe() {
  auto& center = platform::NotificationCenter::defaultCenter();
  willShow_ = center.addObserver(ui::Keyboard::kWillShowNotification, nullptr,
                                 [this](const platform::Notification& n) { keyboardWillShow(n); });
  willHide_ = center.addObserver(ui::Keyboard::kWillHideNotification, nullptr,
                                 [this](const platform::Notification& n) { keyboardWillHide(n); });
}

void KSKeyBoardListener::keyboardWillHide(const platform::Notification& notification) { update(notification, false); }

void KSKeyBoardListener::keyboardWillShow(const platform::Notification& notification) { update(notification, true); }

void KSKeyBoardListener::update(const platform::Notification& notification, bool on) {
  const auto frame = ui::Keyboard::frameEnd(notification);
  if (!frame) return;
  auto& listener = shared();
  // Stored before the delegate is called, so that a delegate asking the listener sees the new
  // frame and flag.
  listener.keyboardFrame_ = *frame;
  listener.isKeyBoardOn_ = on;
  // Held across the call, since the delegate may replace itself.
  if (const auto delegate = listener.delegate_) {
    if (on) {
      delegate->keyboardWillShow(*frame);
    } else {
      delegate->keyboardWillHide(*frame);
    }
  }
}

}  // namespace searchkit
