/*
 * Covers the notification centre in three parts: asking for permission, storing categories, and
 * taking requests from pending to delivered. A request added stays pending until the main queue
 * runs, so the delivery tests act before or after a drain to choose which list they touch.
 * Completions run off the main thread, so what they write is guarded by a mutex or atomic. The
 * centre and the application badge are shared by the whole process, and the fixture resets the
 * device around each test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/device/DeviceProfile.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/ui/Application.h"
#include "tests/platform/notifications/NotificationFixture.h"

using platform::Error;
using platform::device::DeviceProfile;
using platform::device::DeviceSettings;
using platform::device::PermissionStatus;
using platform::notifications::AuthorizationOptions;
using platform::notifications::NotificationAction;
using platform::notifications::NotificationCategory;
using platform::notifications::NotificationContent;
using platform::notifications::NotificationRequest;
using platform::notifications::UserNotificationCenter;

namespace {

UserNotificationCenter& center() { return UserNotificationCenter::current(); }

int badge() { return platform::ui::Application::shared().applicationIconBadgeNumber(); }

// Without a badge number the content carries none, which is different from 0, the number that
// clears the badge.
NotificationRequest request(std::string identifier, std::string title, std::optional<int> badgeNumber = {}) {
  NotificationContent content;
  content.title = std::move(title);
  content.body = "Sign-in request";
  content.badge = badgeNumber;
  content.categoryIdentifier = "SIGNIN_PUSH";
  content.userInfo = {{"rfid", "tokenid=t1&kuid=42"}};
  return {std::move(identifier), std::move(content)};
}

// The content has neither title nor body, so there is nothing to show and only the badge is
// affected.
NotificationRequest badgeOnly(int badgeNumber) {
  NotificationRequest cleared{"badge", {}};
  cleared.content.badge = badgeNumber;
  return cleared;
}

// What an authorisation request answered, and where.
struct AuthorizationAnswer {
  // Guards all the fields below: the completion fills them off the main thread while the test
  // polls them.
  std::mutex mutex;
  int calls = 0;
  bool granted = false;
  std::optional<Error> error;
  // Starts as true, so the test passes only if the completion really ran and found itself off the
  // main thread.
  bool onMainThread = true;
};

// The first three values after the name set up the device; the last three are the answer and the
// stored status expected from it.
struct AuthorizationCase {
  const char* name;
  PermissionStatus before;
  bool userAllows;
  bool requestFails;
  bool granted;
  bool failed;
  PermissionStatus after;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as the
// struct. Without it, a failing case would be printed as raw bytes.
void PrintTo(const AuthorizationCase& param, std::ostream* out) { *out << param.name; }

class DeviceNotificationAuthorization : public notificationstest::NotificationFixture,
                                        public ::testing::WithParamInterface<AuthorizationCase> {};

TEST_P(DeviceNotificationAuthorization, AnswersOffTheMainThreadAsTheUserDecidedOnce) {
  const auto& param = GetParam();
  DeviceProfile::update([&](DeviceSettings& d) {
    d.notifications = {param.before, param.userAllows};
    d.notificationRequestFails = param.requestFails;
  });
  // Shared with the completion, so an answer that comes after the wait has given up still has
  // somewhere to write.
  auto answer = std::make_shared<AuthorizationAnswer>();

  center().requestAuthorization({.badge = true, .sound = true, .alert = true},
                                [answer](bool granted, std::optional<Error> error) {
                                  std::lock_guard lock(answer->mutex);
                                  ++answer->calls;
                                  answer->granted = granted;
                                  answer->error = std::move(error);
                                  answer->onMainThread = platform::DispatchQueue::isMainThread();
                                });
  pumpUntil([&] {
    // Held only for one check at a time; keeping it for the whole wait would block the completion
    // that the wait depends on.
    std::lock_guard lock(answer->mutex);
    return answer->calls > 0;
  });

  std::lock_guard lock(answer->mutex);
  // Catches both a missing answer, with a count of 0 after the wait ran out, and one given twice.
  EXPECT_EQ(answer->calls, 1);
  EXPECT_FALSE(answer->onMainThread);
  EXPECT_EQ(answer->granted, param.granted);
  ASSERT_EQ(answer->error.has_value(), param.failed);
  if (answer->error) {
    EXPECT_EQ(answer->error->domain, UserNotificationCenter::kErrorDomain);
    EXPECT_EQ(answer->error->code, UserNotificationCenter::kNotificationsNotAllowed);
  }
  EXPECT_EQ(DeviceProfile::current().notifications.status, param.after);
  // The options asked for are expected in every case, even when the user refuses or the request
  // fails.
  EXPECT_EQ(center().requestedAuthorizationOptions(), (AuthorizationOptions{true, true, true}));
}

// The rows with an earlier decision set the user's present wish to the opposite: "refused_before"
// would allow now but stays denied, and "allowed_before" would refuse now but stays granted. This
// shows that the user is asked only once. A failed request leaves the status undetermined.
INSTANTIATE_TEST_SUITE_P(
    Device, DeviceNotificationAuthorization,
    ::testing::Values(AuthorizationCase{"first_ask_allowed", PermissionStatus::notDetermined, true, false,
                                        true, false, PermissionStatus::authorized},
                      AuthorizationCase{"first_ask_refused", PermissionStatus::notDetermined, false, false,
                                        false, false, PermissionStatus::denied},
                      AuthorizationCase{"refused_before", PermissionStatus::denied, true, false, false, false,
                                        PermissionStatus::denied},
                      AuthorizationCase{"allowed_before", PermissionStatus::authorized, false, false, true,
                                        false, PermissionStatus::authorized},
                      AuthorizationCase{"request_fails", PermissionStatus::notDetermined, true, true, false,
                                        true, PermissionStatus::notDetermined}),
    [](const auto& info) { return std::string(info.param.name); });

using DeviceNotificationCategories = notificationstest::NotificationFixture;

TEST_F(DeviceNotificationCategories, ASetReplacesEveryEarlierCategoryAndReadsBackByIdentifier) {
  const NotificationAction allow{"Allow", "Allow", {}};
  const NotificationAction deny{"Deny", "Deny", {.destructive = true}};
  center().setNotificationCategories({{"OLD", {allow}}});

  // The same identifier appears twice with different actions. The later entry must win, and the
  // result is expected in identifier order, so "ALERT_PUSH" comes first although it was given
  // second. "OLD" must be gone, as a set replaces the earlier one as a whole.
  center().setNotificationCategories(
      {{"SIGNIN_PUSH", {deny}}, {"ALERT_PUSH", {}}, {"SIGNIN_PUSH", {allow, deny}}});

  const auto categories = center().notificationCategories();
  ASSERT_EQ(categories.size(), 2U);
  EXPECT_EQ(categories[0], (NotificationCategory{"ALERT_PUSH", {}}));
  EXPECT_EQ(categories[1], (NotificationCategory{"SIGNIN_PUSH", {allow, deny}}));
  EXPECT_TRUE(categories[1].actions[1].options.destructive);
  EXPECT_FALSE(categories[1].actions[0].options.destructive);
}

using DeviceNotificationDelivery = notificationstest::NotificationFixture;

TEST_F(DeviceNotificationDelivery, ARequestIsPendingUntilTheNextMainTurnDeliversIt) {
  // Fixes the clock so that the delivery date can be compared exactly.
  clock->setMilliseconds(1'700'000'123'000);
  // Atomic because the completion changes it off the main thread while the wait below reads it.
  std::atomic<int> added = 0;
  std::atomic<bool> addedOnMain = true;

  center().add(request("r1", "Kelo", 3), [&](std::optional<Error> error) {
    EXPECT_FALSE(error);
    addedOnMain = platform::DispatchQueue::isMainThread();
    ++added;
  });

  // Nothing has pumped the main queue yet, so the request can't have been delivered at this point.
  ASSERT_EQ(center().pendingNotificationRequests().size(), 1U);
  EXPECT_TRUE(center().deliveredNotifications().empty());
  // Waits for two separate things, the completion off the main thread and the delivery on the main
  // queue, since either may finish first.
  pumpUntil([&] { return added > 0 && center().pendingNotificationRequests().empty(); });
  EXPECT_FALSE(addedOnMain);
  const auto delivered = center().deliveredNotifications();
  ASSERT_EQ(delivered.size(), 1U);
  EXPECT_EQ(delivered[0].request, request("r1", "Kelo", 3));
  EXPECT_EQ(delivered[0].dateMilliseconds, 1'700'000'123'000);
  EXPECT_EQ(badge(), 3);
}

TEST_F(DeviceNotificationDelivery, RemovingPendingRequestsCancelsTheirDelivery) {
  // A badge unlike the request's 9, so a delivery that slipped through would show in the final
  // check.
  platform::ui::Application::shared().setApplicationIconBadgeNumber(5);
  center().add(request("r1", "Kelo", 9));

  center().removeAllPendingNotificationRequests();
  drainMain();

  EXPECT_TRUE(center().pendingNotificationRequests().empty());
  EXPECT_TRUE(center().deliveredNotifications().empty());
  EXPECT_EQ(badge(), 5);
}

// The extension clears the badge with a request that has nothing to show.
TEST_F(DeviceNotificationDelivery, ARequestWithNothingToShowOnlySetsTheBadge) {
  // Sets the badge to 4 first, so that the 0 at the end is a real change and not the starting
  // value.
  center().add(request("r1", "Kelo", 4));
  drainMain();

  // Empties both lists, so anything found in them later could come only from the badge request.
  center().removeAllPendingNotificationRequests();
  center().removeAllDeliveredNotifications();
  center().add(badgeOnly(0));
  drainMain();

  EXPECT_TRUE(center().deliveredNotifications().empty());
  EXPECT_TRUE(center().pendingNotificationRequests().empty());
  EXPECT_EQ(badge(), 0);
}

TEST_F(DeviceNotificationDelivery, ALaterRequestWithTheSameIdentifierReplacesTheEarlierOne) {
  center().add(request("r1", "first"));
  drainMain();
  center().add(request("r2", "other"));
  center().add(request("r1", "second"));
  center().add(request("r1", "third"));
  // "third" has replaced "second" while both were pending, leaving "r2" and one "r1". The
  // delivered "first" is in the other list and isn't counted here.
  ASSERT_EQ(center().pendingNotificationRequests().size(), 2U);
  drainMain();

  const auto delivered = center().deliveredNotifications();
  ASSERT_EQ(delivered.size(), 2U);
  // Delivering "third" removes the delivered "first" and doesn't take over its place: "r1" now
  // comes after "r2".
  EXPECT_EQ(delivered[0].request.content.title, "other");
  EXPECT_EQ(delivered[1].request.content.title, "third");
}

TEST_F(DeviceNotificationDelivery, RemovingDeliveredNotificationsLeavesPendingOnes) {
  center().add(request("r1", "Kelo"));
  drainMain();
  center().add(request("r2", "Kelo"));

  center().removeAllDeliveredNotifications();

  EXPECT_TRUE(center().deliveredNotifications().empty());
  // The request was still pending during the removal, so it must arrive now as usual.
  drainMain();
  ASSERT_EQ(center().deliveredNotifications().size(), 1U);
  EXPECT_EQ(center().deliveredNotifications()[0].request.identifier, "r2");
}

TEST_F(DeviceNotificationDelivery, RemovingNamedNotificationsLeavesTheOthers) {
  center().add(request("r1", "Kelo"));
  center().add(request("r2", "Kelo"));
  drainMain();
  center().add(request("r3", "Kelo"));
  center().add(request("r4", "Kelo"));

  // Each call also names a request from the other list: "r3" is still pending here, and "r2" below
  // is already delivered. Those names must have no effect, so only "r1" and "r4" go, and "r2" and
  // "r3" are left at the end.
  center().removeDeliveredNotifications({"r1", "r3"});
  center().removePendingNotificationRequests({"r4", "r2"});

  ASSERT_EQ(center().pendingNotificationRequests().size(), 1U);
  EXPECT_EQ(center().pendingNotificationRequests()[0].identifier, "r3");
  drainMain();
  std::vector<std::string> delivered;
  for (const auto& each : center().deliveredNotifications()) delivered.push_back(each.request.identifier);
  EXPECT_EQ(delivered, (std::vector<std::string>{"r2", "r3"}));
}

}  // namespace
