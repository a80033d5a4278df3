/*
 * Tracks whether the keyboard is shown and announces each change. A will-show or will-hide call
 * first updates one process-wide flag, then posts a notification whose JSON user info carries the
 * begin and end frames and the duration. frameEnd is the reading side and takes the end frame back
 * out of such a notification.
 */
#include "platform/ui/Keyboard.h"

#include <atomic>
#include <nlohmann/json.hpp>

#include "platform/foundation/NotificationCenter.h"

namespace platform::ui {
namespace {

constexpr double kAnimationDuration = 0.25;
// Shared by frameJson and frameEnd, so writer and reader agree; the order matches Rect's x, y,
// width, height.
constexpr const char* kKeyboardRectKeys[] = {"x", "y", "width", "height"};

nlohmann::json frameJson(Rect frame) {
  return {{kKeyboardRectKeys[0], frame.minX()},
          {kKeyboardRectKeys[1], frame.minY()},
          {kKeyboardRectKeys[2], frame.width()},
          {kKeyboardRectKeys[3], frame.height()}};
}

void post(const char* name, const void* window, Rect frameBegin, Rect frameEnd) {
  const nlohmann::json userInfo = {{Keyboard::kFrameBeginUserInfoKey, frameJson(frameBegin)},
                                   {Keyboard::kFrameEndUserInfoKey, frameJson(frameEnd)},
                                   {Keyboard::kAnimationDurationUserInfoKey, kAnimationDuration}};
  NotificationCenter::defaultCenter().post(name, window, userInfo);
}

// In a window 800 high the keyboard's 300 points start at y 500; hiddenFrame has the same size but
// starts at 800, just below the edge.
Rect shownFrame(Rect windowBounds) {
  return {0, windowBounds.height() - Keyboard::kHeight, windowBounds.width(), Keyboard::kHeight};
}

Rect hiddenFrame(Rect windowBounds) {
  return {0, windowBounds.height(), windowBounds.width(), Keyboard::kHeight};
}

}  // namespace

namespace {

std::atomic<bool>& keyboardShown() {
  static std::atomic<bool> shown{false};
  return shown;
}

}  // namespace

bool Keyboard::isShown() { return keyboardShown().load(); }

// Posts nothing, so observers do not hear of this change.
void Keyboard::reset() { keyboardShown() = false; }

void Keyboard::postWillShow(const void* window, Rect windowBounds) {
  // Set before posting, so that an observer asking isShown() during the notification gets the new
  // state.
  keyboardShown() = true;
  post(kWillShowNotification, window, hiddenFrame(windowBounds), shownFrame(windowBounds));
}

void Keyboard::postWillHide(const void* window, Rect windowBounds) {
  keyboardShown() = false;
  post(kWillHideNotification, window, shownFrame(windowBounds), hiddenFrame(windowBounds));
}

std::optional<Rect> Keyboard::frameEnd(const Notification& notification) {
  if (!notification.userInfo || !notification.userInfo->is_object()) return std::nullopt;
  const auto entry = notification.userInfo->find(kFrameEndUserInfoKey);
  // User info may come from any sender, so each level's type is checked before it is read; a
  // single missing or non-numeric side makes the whole frame absent.
  if (entry == notification.userInfo->end() || !entry->is_object()) return std::nullopt;
  double values[4] = {};
  for (int i = 0; i < 4; ++i) {
    const auto value = entry->find(kKeyboardRectKeys[i]);
    if (value == entry->end() || !value->is_number()) return std::nullopt;
    values[i] = value->get<double>();
  }
  return Rect(values[0], values[1], values[2], values[3]);
}

}  // namespace platform::ui
