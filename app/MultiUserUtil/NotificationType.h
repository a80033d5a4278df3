#pragma once

#include <cstdint>
#include <optional>

namespace keyvant {

// The kind of an account alert, stored as its raw value; the push's "sub_category" carries the
// same number as text.
enum class NotificationType : std::int64_t {
  SigninAlert = 0,
  PasswordChangedAlert = 1,
  PasswordExpiryAlert = 2,
  MFAUpdateAlert = 3,
};

constexpr std::int64_t rawValue(NotificationType type) { return static_cast<std::int64_t>(type); }
// Absent for any number outside 0...3.
std::optional<NotificationType> NotificationTypeFromRawValue(std::int64_t rawValue);

}  // namespace keyvant
