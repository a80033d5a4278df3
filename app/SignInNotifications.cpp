/*
 * Matches notifications to a sign-in request by the id inside their push's "rfid" text, then
 * removes the matches by identifier. Pending and delivered notifications are separate lists in the
 * centre, so removeRequest walks each in turn with the same test.
 */
#include "app/SignInNotifications.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "extension/RfidParser.h"
#include "platform/notifications/UserNotificationCenter.h"

namespace keyvant {
namespace {

// Whether the notification's push names the request `tokenId` in its "rfid".
bool namesRequest(const platform::notifications::NotificationRequest& request, const std::string& tokenId) {
  // The payload comes from outside, so its shape is checked step by step: a payload that is no
  // object, or an "rfid" that is missing or no string, is no match. The string check must stay
  // ahead of get_ref, which throws on another type.
  const auto& userInfo = request.content.userInfo;
  if (!userInfo.is_object()) return false;
  const auto rfid = userInfo.find("rfid");
  if (rfid == userInfo.end() || !rfid->is_string()) return false;
  const auto pushInfo = RfidParser::parse(rfid->get_ref<const std::string&>());
  const auto named = pushInfo.find("tokenid");
  return named != pushInfo.end() && named->second == tokenId;
}

}  // namespace

void SignInNotifications::removeRequest(const std::string& tokenId) {
  auto& center = platform::notifications::UserNotificationCenter::current();
  std::vector<std::string> pending;
  for (const auto& request : center.pendingNotificationRequests()) {
    if (namesRequest(request, tokenId)) pending.push_back(request.identifier);
  }
  center.removePendingNotificationRequests(pending);
  std::vector<std::string> delivered;
  for (const auto& notification : center.deliveredNotifications()) {
    if (namesRequest(notification.request, tokenId)) delivered.push_back(notification.request.identifier);
  }
  center.removeDeliveredNotifications(delivered);
}

}  // namespace keyvant
