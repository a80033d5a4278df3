/*
 * Gives each application event a default answer, so a delegate overrides just the events it cares
 * about. The defaults decline: links and activities return false, and the remaining events are
 * ignored. Launching is the exception and succeeds.
 */
#include "platform/ui/ApplicationDelegate.h"

namespace platform::ui {

bool ApplicationDelegate::didFinishLaunching(Application&, const nlohmann::json&) { return true; }

bool ApplicationDelegate::openURL(Application&, const URL&, const nlohmann::json&) { return false; }

void ApplicationDelegate::performActionForShortcutItem(Application&, const ShortcutItem&,
                                                       std::function<void(bool)> completion) {
  // The caller has handed its completion over and will not call it itself, so even the default
  // must answer.
  if (completion) completion(false);
}

bool ApplicationDelegate::continueUserActivity(Application&, const std::shared_ptr<UserActivity>&) {
  return false;
}

void ApplicationDelegate::didRegisterForRemoteNotifications(Application&, const Data&) {}

void ApplicationDelegate::didFailToRegisterForRemoteNotifications(Application&, const Error&) {}

void ApplicationDelegate::didReceiveRemoteNotification(
    Application&, const nlohmann::json&, std::function<void(BackgroundFetchResult)> completion) {
  // Reports no new data, the same answer Application gives when it has no delegate.
  if (completion) completion(BackgroundFetchResult::noData);
}

void ApplicationDelegate::willEnterForeground(Application&) {}

void ApplicationDelegate::didBecomeActive(Application&) {}

void ApplicationDelegate::willResignActive(Application&) {}

void ApplicationDelegate::didEnterBackground(Application&) {}

void ApplicationDelegate::willTerminate(Application&) {}

}  // namespace platform::ui
