/*
 * Fills a buffer from OpenSSL's generator, refusing counts beyond the int that RAND_bytes takes; a
 * zero count gives empty data without calling it.
 */
#include "platform/crypto/SecureRandom.h"

#include <openssl/rand.h>

#include <limits>

namespace platform::crypto {

std::optional<Data> secureRandomBytes(std::size_t count) {
  if (count > static_cast<std::size_t>(std::numeric_limits<int>::max())) return std::nullopt;
  Data bytes(count);
  if (count > 0 && RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) return std::nullopt;
  return bytes;
}

}  // namespace platform::crypto
