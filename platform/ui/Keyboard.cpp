#include "platform/ui/Keyboard.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/NotificationCenter.h"

namespace platform::ui {
namespace {

constexpr double kAnimationDuration = 0.25;

void post(const char* name, const void* window, Rect frameEnd) {
  const nlohmann::json userInfo = {{Keyboard::kFrameEndUserInfoKey,
                                    {{"x", frameEnd.minX()},
                                     {"y", frameEnd.minY()},
                                     {"width", frameEnd.width()},
                                     {"height", frameEnd.height()}}},
                                   {Keyboard::kAnimationDurationUserInfoKey, kAnimationDuration}};
  NotificationCenter::defaultCenter().post(name, window, userInfo);
}

}  // namespace

void Keyboard::postWillShow(const void* window, Rect windowBounds) {
  post(kWillShowNotification, window, {0, windowBounds.height() - kHeight, windowBounds.width(), kHeight});
}

void Keyboard::postWillHide(const void* window, Rect windowBounds) {
  post(kWillHideNotification, window, {0, windowBounds.height(), windowBounds.width(), kHeight});
}

}  // namespace platform::ui
