#pragma once

#include <cstdint>
#include <optional>

namespace keyvant {

// How a sign-in request is verified.
enum class PVMFAVerifyNotification : std::int64_t { push = 0, scanqr = 1, totp = 2 };

constexpr std::int64_t rawValue(PVMFAVerifyNotification kind) { return static_cast<std::int64_t>(kind); }
// Absent for any number outside 0...2.
std::optional<PVMFAVerifyNotification> PVMFAVerifyNotificationFromRawValue(std::int64_t rawValue);

}  // namespace keyvant
