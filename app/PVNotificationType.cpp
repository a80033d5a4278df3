/*
 * Checks the range before the cast, so that 2 or -1 gives no value.
 */
#include "app/PVNotificationType.h"

namespace keyvant {

std::optional<PVNotificationType> PVNotificationTypeFromRawValue(std::int64_t rawValue) {
  if (rawValue < 0 || rawValue > 1) return std::nullopt;
  return static_cast<PVNotificationType>(rawValue);
}

}  // namespace keyvant
