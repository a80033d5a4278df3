/*
 * Turns a raw number into a request kind, checking the range before the cast.
 */
#include "app/PVMFAVerifyNotification.h"

namespace keyvant {

std::optional<PVMFAVerifyNotification> PVMFAVerifyNotificationFromRawValue(std::int64_t rawValue) {
  if (rawValue < 0 || rawValue > 2) return std::nullopt;
  return static_cast<PVMFAVerifyNotification>(rawValue);
}

}  // namespace keyvant
