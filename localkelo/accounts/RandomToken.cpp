/*
 * Makes random tokens and secrets from OpenSSL's generator, as hex or Base32 text.
 */
#include "localkelo/accounts/RandomToken.h"

#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

#include "platform/foundation/Base32.h"

namespace localkelo {
namespace {

constexpr std::size_t kTOTPSecretBytes = 20;

std::vector<unsigned char> randomBytes(std::size_t bytes) {
  std::vector<unsigned char> random(bytes);
  // RAND_bytes returns 1 only on success. Throwing otherwise keeps the zero-filled buffer from
  // being used as a token.
  if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1) {
    throw std::runtime_error("no random bytes for a token");
  }
  return random;
}

}  // namespace

std::string randomTOTPSecret() {
  const auto random = randomBytes(kTOTPSecretBytes);
  return platform::Base32::encode(platform::Data(random.begin(), random.end()));
}

std::string randomToken(std::size_t bytes) {
  const auto random = randomBytes(bytes);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string token;
  token.reserve(bytes * 2);
  // High half first, two digits per byte: 0xA7 becomes "a7" and 0x05 becomes "05".
  for (const unsigned char byte : random) {
    token.push_back(kDigits[byte >> 4]);
    token.push_back(kDigits[byte & 0x0F]);
  }
  return token;
}

}  // namespace localkelo
