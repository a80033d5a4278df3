#pragma once

// Internal to platform_crypto: several OpenSSL calls take lengths as int.

#include <cstddef>
#include <limits>

namespace platform::crypto {

inline bool fitsOpenSslLength(std::size_t length, std::size_t headroom = 0) {
  return length <= static_cast<std::size_t>(std::numeric_limits<int>::max()) - headroom;
}

}  // namespace platform::crypto
