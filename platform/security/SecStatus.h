#pragma once

#include <cstdint>

namespace platform::security {

// Result codes of keychain and key calls, with the platform's values.
using OSStatus = std::int32_t;

inline constexpr OSStatus errSecSuccess = 0;
inline constexpr OSStatus errSecParam = -50;
inline constexpr OSStatus errSecAllocate = -108;
inline constexpr OSStatus errSecDecode = -26275;
inline constexpr OSStatus errSecDuplicateItem = -25299;
inline constexpr OSStatus errSecItemNotFound = -25300;
inline constexpr OSStatus errSecMissingEntitlement = -34018;
inline constexpr OSStatus errSecIO = -36;

}  // namespace platform::security
