/*
 * Derives a key by handing OpenSSL's PBKDF2 the digest that belongs to the requested HMAC variant.
 * The arguments are checked before anything is allocated, and a failure at any step gives an
 * absent result, not a partial key.
 */
#include "platform/crypto/Pbkdf2.h"

#include <openssl/evp.h>

#include "platform/crypto/EvpDigest.h"
#include "platform/crypto/OpenSslLength.h"

namespace platform::crypto {

namespace {

const EVP_MD* pseudoRandomDigest(Pbkdf2::PseudoRandomAlgorithm algorithm) {
  switch (algorithm) {
    case Pbkdf2::PseudoRandomAlgorithm::HmacSHA1:
      return evpDigest(DigestAlgorithm::SHA1);
    case Pbkdf2::PseudoRandomAlgorithm::HmacSHA256:
      return evpDigest(DigestAlgorithm::SHA256);
    case Pbkdf2::PseudoRandomAlgorithm::HmacSHA512:
      return evpDigest(DigestAlgorithm::SHA512);
  }
  return nullptr;
}

}  // namespace

std::optional<Data> Pbkdf2::deriveKey(const Data& password, const Data& salt, PseudoRandomAlgorithm algorithm,
                                      unsigned int iterations, std::size_t derivedKeyLength) {
  if (iterations == 0 || derivedKeyLength == 0) return std::nullopt;
  // All four values are cast to int below, and one above the int maximum would not survive the
  // cast. The iteration count needs the check too, because an unsigned int reaches about twice as
  // far.
  if (!fitsOpenSslLength(password.size()) || !fitsOpenSslLength(salt.size()) ||
      !fitsOpenSslLength(iterations) || !fitsOpenSslLength(derivedKeyLength)) {
    return std::nullopt;
  }
  const EVP_MD* digest = pseudoRandomDigest(algorithm);
  if (digest == nullptr) return std::nullopt;
  Data key(derivedKeyLength);
  // The key already has its full length, since OpenSSL writes straight into it.
  if (PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(password.data()), static_cast<int>(password.size()),
                        salt.data(), static_cast<int>(salt.size()), static_cast<int>(iterations), digest,
                        static_cast<int>(key.size()), key.data()) != 1) {
    return std::nullopt;
  }
  return key;
}

}  // namespace platform::crypto
