#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace keyvant {

// The preferred MFA mode; an account keeps its raw value.
enum class MFAModes : std::int64_t { None = -1, Push = 0, ScanQR = 1, TOTP = 2 };

constexpr std::int64_t rawValue(MFAModes mode) { return static_cast<std::int64_t>(mode); }
// Absent for any number outside -1...2.
std::optional<MFAModes> MFAModesFromRawValue(std::int64_t rawValue);
// The localised name of the mode; None shares the push mode's.
std::string title(MFAModes mode);

}  // namespace keyvant
