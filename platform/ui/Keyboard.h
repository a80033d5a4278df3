#pragma once

#include <optional>

#include "platform/foundation/Notification.h"
#include "platform/ui/Rect.h"

namespace platform::ui {

// The on-screen keyboard: it shows while a view is first responder and hides when none is.
// Its notifications go through the default notification centre with the window as sender.
class Keyboard {
 public:
  static constexpr const char* kWillShowNotification = "KeyboardWillShowNotification";
  static constexpr const char* kWillHideNotification = "KeyboardWillHideNotification";
  // User-info keys: the keyboard's frames before and after the animation as {"x", "y", "width",
  // "height"} in window coordinates, and the animation's duration in seconds.
  static constexpr const char* kFrameBeginUserInfoKey = "KeyboardFrameBegin";
  static constexpr const char* kFrameEndUserInfoKey = "KeyboardFrameEnd";
  static constexpr const char* kAnimationDurationUserInfoKey = "KeyboardAnimationDuration";
  static constexpr double kHeight = 300;

  static void postWillShow(const void* window, Rect windowBounds);
  static void postWillHide(const void* window, Rect windowBounds);
  // Whether the keyboard's own window is on screen: from a will-show until the next will-hide.
  static bool isShown();
  // Hidden again, for tests.
  static void reset();
  // The final frame a keyboard notification carries; absent without user info or when the entry
  // is missing or not a rectangle.
  static std::optional<Rect> frameEnd(const Notification& notification);
};

}  // namespace platform::ui
