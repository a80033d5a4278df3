#include "platform/ui/Keyboard.h"

#include <atomic>
#include <nlohmann/json.hpp>

#include "platform/foundation/NotificationCenter.h"

namespace platform::ui {
namespace {

constexpr double kAnimationDuration = 0.25;
constexpr const char* kKeyboardRectKeys[] = {"x", "y", "width", "height"};

void post(const char* name, const void* window, Rect frameEnd) {
  const nlohmann::json userInfo = {{Keyboard::kFrameEndUserInfoKey,
                                    {{kKeyboardRectKeys[0], frameEnd.minX()},
                                     {kKeyboardRectKeys[1], frameEnd.minY()},
                                     {kKeyboardRectKeys[2], frameEnd.width()},
                                     {kKeyboardRectKeys[3], frameEnd.height()}}},
                                   {Keyboard::kAnimationDurationUserInfoKey, kAnimationDuration}};
  NotificationCenter::defaultCenter().post(name, window, userInfo);
}

}  // namespace

namespace {

std::atomic<bool>& keyboardShown() {
  static std::atomic<bool> shown{false};
  return shown;
}

}  // namespace

bool Keyboard::isShown() { return keyboardShown().load(); }

void Keyboard::reset() { keyboardShown() = false; }

void Keyboard::postWillShow(const void* window, Rect windowBounds) {
  keyboardShown() = true;
  post(kWillShowNotification, window, {0, windowBounds.height() - kHeight, windowBounds.width(), kHeight});
}

void Keyboard::postWillHide(const void* window, Rect windowBounds) {
  keyboardShown() = false;
  post(kWillHideNotification, window, {0, windowBounds.height(), windowBounds.width(), kHeight});
}

std::optional<Rect> Keyboard::frameEnd(const Notification& notification) {
  if (!notification.userInfo || !notification.userInfo->is_object()) return std::nullopt;
  const auto entry = notification.userInfo->find(kFrameEndUserInfoKey);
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
