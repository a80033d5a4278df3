/*
 * Computes a message digest in one call: each public method names its algorithm, and compute looks
 * up the OpenSSL type and hashes the whole message, answering absent if either step fails.
 */
#include "platform/crypto/Digest.h"

#include <openssl/evp.h>

#include "platform/crypto/EvpDigest.h"

namespace platform::crypto {

std::optional<Data> Digest::sha1(const Data& message) { return compute(DigestAlgorithm::SHA1, message); }

std::optional<Data> Digest::sha256(const Data& message) { return compute(DigestAlgorithm::SHA256, message); }

std::optional<Data> Digest::sha512(const Data& message) { return compute(DigestAlgorithm::SHA512, message); }

std::optional<Data> Digest::md5(const Data& message) { return compute(DigestAlgorithm::MD5, message); }

std::optional<Data> Digest::compute(DigestAlgorithm algorithm, const Data& message) {
  const EVP_MD* type = evpDigest(algorithm);
  if (type == nullptr) return std::nullopt;
  // The buffer starts at OpenSSL's largest digest size and is cut to the length reported, 32 bytes
  // for SHA-256.
  Data digest(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  if (EVP_Digest(message.data(), message.size(), digest.data(), &length, type, nullptr) != 1) {
    return std::nullopt;
  }
  digest.resize(length);
  return digest;
}

}  // namespace platform::crypto
