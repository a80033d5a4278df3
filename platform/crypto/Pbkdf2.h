#pragma once

#include <cstddef>
#include <optional>

#include "platform/foundation/Data.h"

namespace platform::crypto {

// Password-based key derivation (PKCS #5 v2, PBKDF2).
class Pbkdf2 {
 public:
  enum class PseudoRandomAlgorithm { HmacSHA1, HmacSHA256, HmacSHA512 };

  // Absent when `iterations` or `derivedKeyLength` is zero, or an input is too large for the
  // crypto library. Empty passwords and salts are allowed.
  static std::optional<Data> deriveKey(const Data& password, const Data& salt,
                                       PseudoRandomAlgorithm algorithm, unsigned int iterations,
                                       std::size_t derivedKeyLength);
};

}  // namespace platform::crypto
