#include "platform/crypto/Hmac.h"

#include <openssl/evp.h>

#include "platform/crypto/EvpDigest.h"

namespace platform::crypto {

std::optional<Data> Hmac::compute(DigestAlgorithm algorithm, const Data& key, const Data& message) {
  const EVP_MD* digest = evpDigest(algorithm);
  if (digest == nullptr) return std::nullopt;
  // OpenSSL treats a null key as "no key set" and fails; an empty key is legal HMAC.
  static const unsigned char kEmptyKey = 0;
  const void* keyBytes = key.empty() ? &kEmptyKey : key.data();
  Data mac(EVP_MAX_MD_SIZE);
  std::size_t length = 0;
  if (EVP_Q_mac(nullptr, "HMAC", nullptr, EVP_MD_get0_name(digest), nullptr, keyBytes, key.size(),
                message.data(), message.size(), mac.data(), mac.size(), &length) == nullptr) {
    return std::nullopt;
  }
  mac.resize(length);
  return mac;
}

}  // namespace platform::crypto
