#pragma once

#include <optional>

#include "platform/crypto/DigestAlgorithm.h"
#include "platform/foundation/Data.h"

namespace platform::crypto {

// Keyed-hash message authentication codes (RFC 2104). Any key length is allowed, empty included.
class Hmac {
 public:
  // Absent only if the crypto library fails.
  static std::optional<Data> compute(DigestAlgorithm algorithm, const Data& key, const Data& message);
};

}  // namespace platform::crypto
