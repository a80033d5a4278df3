#pragma once

#include <cstdint>
#include <optional>

namespace keyvant {

// The two kinds of push. The push routing tells them apart by category text, not by this.
enum class PVNotificationType : std::int64_t { SigninPush = 0, AlertPush = 1 };

constexpr std::int64_t rawValue(PVNotificationType kind) { return static_cast<std::int64_t>(kind); }
// Absent for any number but 0 and 1.
std::optional<PVNotificationType> PVNotificationTypeFromRawValue(std::int64_t rawValue);

}  // namespace keyvant
