#pragma once

#include <memory>

#include "platform/foundation/Notification.h"
#include "platform/foundation/NotificationToken.h"
#include "platform/ui/Rect.h"

namespace searchkit {

// Told, on the main queue, where the keyboard ends up when it is about to show or hide.
class KSKeyBoardDelegate {
 public:
  virtual ~KSKeyBoardDelegate() = default;
  virtual void keyboardWillShow(platform::ui::Rect frame) = 0;
  virtual void keyboardWillHide(platform::ui::Rect frame) = 0;
};

// The keyboard's state for the whole framework, known from start-up on. Main queue only.
class KSKeyBoardListener {
 public:
  static KSKeyBoardListener& shared();
  // Back to the state at creation, observing the default centre again (tests reset it).
  static void reset();

  platform::ui::Rect keyboardFrame() const { return keyboardFrame_; }
  void setKeyboardFrame(platform::ui::Rect frame) { keyboardFrame_ = frame; }
  // Held strongly: the last snackbar stays its delegate.
  const std::shared_ptr<KSKeyBoardDelegate>& delegate() const { return delegate_; }
  void setDelegate(std::shared_ptr<KSKeyBoardDelegate> delegate) { delegate_ = std::move(delegate); }
  bool isKeyBoardOn() const { return isKeyBoardOn_; }
  void setIsKeyBoardOn(bool on) { isKeyBoardOn_ = on; }

  // Both ignore a notification without a final frame.
  void keyboardWillHide(const platform::Notification& notification);
  void keyboardWillShow(const platform::Notification& notification);

 private:
  KSKeyBoardListener();
  void observe();
  static void update(const platform::Notification& notification, bool on);

  platform::ui::Rect keyboardFrame_;
  std::shared_ptr<KSKeyBoardDelegate> delegate_;
  bool isKeyBoardOn_ = false;
  platform::NotificationToken willShow_;
  platform::NotificationToken willHide_;
};

}  // namespace searchkit
