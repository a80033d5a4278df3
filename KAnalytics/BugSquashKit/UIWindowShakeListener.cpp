/*
 * Hooks the motion events of windows and posts a notification for those that are shakes, ignoring
 * other motions.
 */
#include "KAnalytics/BugSquashKit/UIWindowShakeListener.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Window.h"

namespace kanalytics {

void UIWindowShakeListener::install() {
  platform::ui::Window::setMotionHook([](platform::ui::Window&, const platform::ui::Event& event) {
    if (event.type == platform::ui::EventType::motion && event.subtype == platform::ui::EventSubtype::motionShake)
      platform::NotificationCenter::defaultCenter().post(kShakeEventNotification);
  });
}

// An empty hook replaces the listener, so later shakes post nothing.
void UIWindowShakeListener::uninstall() { platform::ui::Window::setMotionHook({}); }

}  // namespace kanalytics
