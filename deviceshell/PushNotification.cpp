/*
 * Turns a push payload into a notification without failing on its shape: each lookup that finds
 * nothing, or finds another type, yields an empty text or no badge.
 */
#include "deviceshell/PushNotification.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/foundation/Clock.h"

namespace deviceshell {
namespace {

const nlohmann::json& member(const nlohmann::json& object, const char* key) {
  // One lasting null value, returned by reference, lets lookups be chained: with a text as
  // "alert", member(alert, "title") comes here and text() makes it empty.
  static const nlohmann::json absent;
  if (!object.is_object()) return absent;
  const auto found = object.find(key);
  return found == object.end() ? absent : *found;
}

std::string text(const nlohmann::json& value) { return value.is_string() ? value.get<std::string>() : ""; }

std::optional<int> badge(const nlohmann::json& value) {
  if (!value.is_number_integer()) return std::nullopt;
  // An unsigned number past the signed range turns negative in this conversion and is refused
  // below, as are -1 and 2147483648.
  const auto number = value.get<std::int64_t>();
  if (number < 0 || number > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(number);
}

}  // namespace

platform::notifications::Notification PushNotification::make(const nlohmann::json& payload,
                                                             std::string identifier) {
  const auto& aps = member(payload, "aps");
  const auto& alert = member(aps, "alert");
  platform::notifications::Notification notification;
  notification.request.identifier = std::move(identifier);
  auto& content = notification.request.content;
  content.title = text(member(alert, "title"));
  content.body = alert.is_string() ? text(alert) : text(member(alert, "body"));
  content.badge = badge(member(aps, "badge"));
  content.categoryIdentifier = text(member(aps, "category"));
  // Anything but an object is left out of the user info.
  if (payload.is_object()) content.userInfo = payload;
  notification.dateMilliseconds = platform::Clock::current()->nowMilliseconds();
  return notification;
}

}  // namespace deviceshell
