#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/notifications/AuthorizationOptions.h"
#include "platform/notifications/Notification.h"
#include "platform/notifications/NotificationCategory.h"
#include "platform/notifications/NotificationRequest.h"

namespace platform::notifications {

// The app's notifications as the system keeps them: the permission, the categories, the requests
// not yet delivered and those delivered. Safe from any thread. A request is pending until the next
// turn of the main queue delivers it; delivery shows it (when it has a title or body) and applies
// its badge to the application.
class UserNotificationCenter {
 public:
  using AuthorizationCompletion = std::function<void(bool granted, std::optional<Error> error)>;
  using AddCompletion = std::function<void(std::optional<Error> error)>;

  static constexpr const char* kErrorDomain = "platform.notifications.UserNotificationCenter";
  static constexpr int kNotificationsNotAllowed = 1;

  static UserNotificationCenter& current();

  // Asks the user once (the device profile answers) and answers on a background queue.
  void requestAuthorization(AuthorizationOptions options, AuthorizationCompletion completion);
  // The options of the latest request.
  std::optional<AuthorizationOptions> requestedAuthorizationOptions() const;

  // Replaces every category; one category per identifier, the last one given wins.
  void setNotificationCategories(const std::vector<NotificationCategory>& categories);
  // In identifier order.
  std::vector<NotificationCategory> notificationCategories() const;

  // The completion, when given, follows on a background queue once the request is pending.
  void add(NotificationRequest request, AddCompletion completion = {});
  std::vector<NotificationRequest> pendingNotificationRequests() const;
  std::vector<Notification> deliveredNotifications() const;
  void removeAllPendingNotificationRequests();
  void removeAllDeliveredNotifications();
  void removePendingNotificationRequests(const std::vector<std::string>& identifiers);
  void removeDeliveredNotifications(const std::vector<std::string>& identifiers);

  // Forgets everything, as a freshly installed app.
  void reset();

 private:
  struct Pending {
    std::uint64_t serial;
    NotificationRequest request;
  };

  void deliver(std::uint64_t serial);

  mutable std::mutex mutex_;
  std::optional<AuthorizationOptions> requestedOptions_;
  std::map<std::string, NotificationCategory> categories_;
  std::vector<Pending> pending_;
  std::vector<Notification> delivered_;
  std::uint64_t nextSerial_ = 1;
};

}  // namespace platform::notifications
