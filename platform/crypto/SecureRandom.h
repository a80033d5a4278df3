#pragma once

#include <cstddef>
#include <optional>

#include "platform/foundation/Data.h"

namespace platform::crypto {

// Bytes from the system's cryptographically secure generator; absent if it fails.
std::optional<Data> secureRandomBytes(std::size_t count);

}  // namespace platform::crypto
