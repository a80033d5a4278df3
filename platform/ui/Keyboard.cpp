#include "platform/ui/Keyboard.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/NotificationCenter.h"

namespace platform::ui {
namespace {

constexpr double kAnimationDuration = 0.25;

nlohmann::json frameJson(Rect frame) {
  return {{"x", frame.minX()}, {"y", frame.minY()}, {"width", frame.width()}, {"height", frame.height()}};
}

void post(const char* name, const void* window, Rect frameBegin, Rect frameEnd) {
  const nlohmann::json userInfo = {{Keyboard::kFrameBeginUserInfoKey, frameJson(frameBegin)},
                                   {Keyboard::kFrameEndUserInfoKey, frameJson(frameEnd)},
                                   {Keyboard::kAnimationDurationUserInfoKey, kAnimationDuration}};
  NotificationCenter::defaultCenter().post(name, window, userInfo);
}

Rect shownFrame(Rect windowBounds) {
  return {0, windowBounds.height() - Keyboard::kHeight, windowBounds.width(), Keyboard::kHeight};
}

Rect hiddenFrame(Rect windowBounds) {
  return {0, windowBounds.height(), windowBounds.width(), Keyboard::kHeight};
}

}  // namespace

void Keyboard::postWillShow(const void* window, Rect windowBounds) {
  post(kWillShowNotification, window, hiddenFrame(windowBounds), shownFrame(windowBounds));
}

void Keyboard::postWillHide(const void* window, Rect windowBounds) {
  post(kWillHideNotification, window, shownFrame(windowBounds), hiddenFrame(windowBounds));
}

}  // namespace platform::ui
