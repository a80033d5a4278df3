/*
 * Converts a stored number to an alert kind, refusing numbers outside 0...3 before the cast.
 */
#include "app/MultiUserUtil/NotificationType.h"

namespace keyvant {

std::optional<NotificationType> NotificationTypeFromRawValue(std::int64_t rawValue) {
  if (rawValue < 0 || rawValue > 3) return std::nullopt;
  return static_cast<NotificationType>(rawValue);
}

}  // namespace keyvant
