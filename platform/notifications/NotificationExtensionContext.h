#pragma once

namespace platform::notifications {

// What a notification content extension may ask of the system about the interface it shows.
class NotificationExtensionContext {
 public:
  virtual ~NotificationExtensionContext() = default;

  virtual void dismissNotificationContentExtension() = 0;
  // Opens the app as a tap on the notification itself would.
  virtual void performNotificationDefaultAction() = 0;
  virtual void mediaPlayingStarted() = 0;
  virtual void mediaPlayingPaused() = 0;
};

}  // namespace platform::notifications
