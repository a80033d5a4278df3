/*
 * Holds the app's notification requests from adding to delivery, along with its categories and the
 * permissions it asked for. add queues a request as pending and schedules deliver on the main
 * queue, which moves it to the delivered list and sets the badge. Identifiers decide what replaces
 * what, while a serial number ties each scheduled delivery to one particular request. One mutex
 * guards the lists, and completions run on the global queue, outside it.
 */
#include "platform/notifications/UserNotificationCenter.h"

#include <algorithm>
#include <utility>

#include "platform/device/DeviceProfile.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Application.h"

namespace platform::notifications {
namespace {

// A request with neither title nor body, such as one that only sets a badge, is delivered without
// being listed.
bool isShown(const NotificationContent& content) { return !content.title.empty() || !content.body.empty(); }

}  // namespace

UserNotificationCenter& UserNotificationCenter::current() {
  static UserNotificationCenter center;
  return center;
}

void UserNotificationCenter::requestAuthorization(AuthorizationOptions options,
                                                  AuthorizationCompletion completion) {
  {
    // Recorded before the outcome is known, so the options can be read back even after a refusal.
    // The lock ends with this block and is not held while permission is requested.
    std::lock_guard lock(mutex_);
    requestedOptions_ = options;
  }
  std::optional<Error> error;
  bool granted = false;
  if (device::DeviceProfile::current().notificationRequestFails) {
    error = Error::withDescription(kErrorDomain, kNotificationsNotAllowed, "Notifications are not allowed.");
  } else {
    granted = device::DeviceProfile::requestPermission(&device::DeviceSettings::notifications) ==
              device::PermissionStatus::authorized;
  }
  // Checked only now, so a caller without a completion still has the permission requested.
  if (!completion) return;
  DispatchQueue::global()->async([completion = std::move(completion), granted, error = std::move(error)] {
    completion(granted, error);
  });
}

std::optional<AuthorizationOptions> UserNotificationCenter::requestedAuthorizationOptions() const {
  std::lock_guard lock(mutex_);
  return requestedOptions_;
}

void UserNotificationCenter::setNotificationCategories(const std::vector<NotificationCategory>& categories) {
  std::lock_guard lock(mutex_);
  // The new set replaces the old one entirely. If two categories share an identifier, the later
  // one in the list wins.
  categories_.clear();
  for (const auto& category : categories) categories_.insert_or_assign(category.identifier, category);
}

std::vector<NotificationCategory> UserNotificationCenter::notificationCategories() const {
  std::lock_guard lock(mutex_);
  std::vector<NotificationCategory> categories;
  for (const auto& [identifier, category] : categories_) categories.push_back(category);
  return categories;
}

void UserNotificationCenter::add(NotificationRequest request, AddCompletion completion) {
  std::uint64_t serial = 0;
  {
    std::lock_guard lock(mutex_);
    // Drops a waiting request with the same identifier; this must come before the move below,
    // which empties `request`.
    std::erase_if(pending_,
                  [&](const Pending& each) { return each.request.identifier == request.identifier; });
    serial = nextSerial_++;
    pending_.push_back({serial, std::move(request)});
  }
  // Carries the serial and not the identifier. If "a" is added twice with serials 5 and 6, the
  // block for 5 finds nothing and the block for 6 delivers; by identifier, the first block would
  // already deliver the second request.
  DispatchQueue::main()->async([this, serial] { deliver(serial); });
  if (completion) {
    // Reports that the request was accepted, not that it was delivered: this is another queue, so
    // it may run before deliver.
    DispatchQueue::global()->async([completion = std::move(completion)] { completion(std::nullopt); });
  }
}

void UserNotificationCenter::deliver(std::uint64_t serial) {
  std::optional<int> badge;
  {
    std::lock_guard lock(mutex_);
    const auto found = std::find_if(pending_.begin(), pending_.end(),
                                    [&](const Pending& each) { return each.serial == serial; });
    // The request was replaced or removed after its delivery was scheduled.
    if (found == pending_.end()) return;
    NotificationRequest request = std::move(found->request);
    pending_.erase(found);
    // Copied out first, because the request may be moved into delivered_ below.
    badge = request.content.badge;
    // Runs even when the new request shows nothing, so an empty request takes an earlier
    // notification with its identifier off the list.
    std::erase_if(delivered_,
                  [&](const Notification& each) { return each.request.identifier == request.identifier; });
    if (isShown(request.content))
      delivered_.push_back({std::move(request), Clock::current()->nowMilliseconds()});
  }
  // Set after the lock is released, so code that the change runs can call this center without
  // deadlock. A badge of 0 is passed on too, as only an absent one is skipped.
  if (badge) ui::Application::shared().setApplicationIconBadgeNumber(*badge);
}

std::vector<NotificationRequest> UserNotificationCenter::pendingNotificationRequests() const {
  std::lock_guard lock(mutex_);
  std::vector<NotificationRequest> requests;
  for (const auto& each : pending_) requests.push_back(each.request);
  return requests;
}

std::vector<Notification> UserNotificationCenter::deliveredNotifications() const {
  std::lock_guard lock(mutex_);
  return delivered_;
}

void UserNotificationCenter::removeAllPendingNotificationRequests() {
  std::lock_guard lock(mutex_);
  // Deliveries already scheduled still run, but find no request with their serial.
  pending_.clear();
}

void UserNotificationCenter::removeAllDeliveredNotifications() {
  std::lock_guard lock(mutex_);
  delivered_.clear();
}

// Identifiers that match nothing are ignored.
void UserNotificationCenter::removePendingNotificationRequests(const std::vector<std::string>& identifiers) {
  std::lock_guard lock(mutex_);
  std::erase_if(pending_, [&](const Pending& each) {
    return std::ranges::find(identifiers, each.request.identifier) != identifiers.end();
  });
}

void UserNotificationCenter::removeDeliveredNotifications(const std::vector<std::string>& identifiers) {
  std::lock_guard lock(mutex_);
  std::erase_if(delivered_, [&](const Notification& each) {
    return std::ranges::find(identifiers, each.request.identifier) != identifiers.end();
  });
}

// nextSerial_ keeps counting, so a delivery scheduled before the reset cannot match a request
// added after it.
void UserNotificationCenter::reset() {
  std::lock_guard lock(mutex_);
  requestedOptions_.reset();
  categories_.clear();
  pending_.clear();
  delivered_.clear();
}

}  // namespace platform::notifications
