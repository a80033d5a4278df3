#pragma once

#include <functional>
#include <memory>

#include "platform/notifications/Notification.h"
#include "platform/notifications/NotificationExtensionContext.h"
#include "platform/notifications/NotificationResponse.h"

namespace platform::notifications {

// What the system does with the interface once the extension has handled an action.
enum class NotificationContentExtensionResponseOption : int {
  doNotDismiss = 0,
  dismiss = 1,
  // Dismisses and hands the action on to the app.
  dismissAndForwardAction = 2,
};

// The custom interface of an expanded notification, made by an extension library. The system
// calls it on the main thread.
class NotificationContentExtension {
 public:
  using ResponseCompletion = std::function<void(NotificationContentExtensionResponseOption)>;

  virtual ~NotificationContentExtension() = default;

  virtual void didReceiveNotification(const Notification& notification) = 0;
  // Optional: an extension that leaves actions alone has them dismissed and handed on to the app.
  virtual void didReceiveNotificationResponse(const NotificationResponse& /*response*/,
                                              ResponseCompletion completion) {
    completion(NotificationContentExtensionResponseOption::dismissAndForwardAction);
  }
};

// An extension library exports, with C linkage, a function of this type under this name. It makes
// a new extension into `made`, shared so that it can hand out references to itself, and may keep
// the context. The extension comes back through a parameter: a C-linked function returns no C++
// type.
using MakeNotificationContentExtension = void (*)(std::shared_ptr<NotificationExtensionContext> context,
                                                  std::shared_ptr<NotificationContentExtension>* made);
inline constexpr const char* kMakeNotificationContentExtensionSymbol =
    "platform_make_notification_content_extension";

}  // namespace platform::notifications
