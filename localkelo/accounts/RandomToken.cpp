#include "localkelo/accounts/RandomToken.h"

#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace localkelo {

std::string randomToken(std::size_t bytes) {
  std::vector<unsigned char> random(bytes);
  if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1) {
    throw std::runtime_error("no random bytes for a token");
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string token;
  token.reserve(bytes * 2);
  for (const unsigned char byte : random) {
    token.push_back(kDigits[byte >> 4]);
    token.push_back(kDigits[byte & 0x0F]);
  }
  return token;
}

}  // namespace localkelo
