/*
 * Turns a DigestAlgorithm into OpenSSL's matching digest descriptor, which OpenSSL owns, so
 * callers never free it; a value outside the enumeration gives null.
 */
#include "platform/crypto/EvpDigest.h"

#include <openssl/evp.h>

namespace platform::crypto {

const EVP_MD* evpDigest(DigestAlgorithm algorithm) {
  switch (algorithm) {
    case DigestAlgorithm::SHA1:
      return EVP_sha1();
    case DigestAlgorithm::SHA256:
      return EVP_sha256();
    case DigestAlgorithm::SHA512:
      return EVP_sha512();
    case DigestAlgorithm::MD5:
      return EVP_md5();
  }
  return nullptr;
}

}  // namespace platform::crypto
