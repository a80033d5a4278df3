#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "platform/foundation/Data.h"
#include "platform/security/KeychainAttributes.h"

namespace platform::security {

class RsaKey;

struct RsaKeyPair {
  std::shared_ptr<RsaKey> publicKey;
  std::shared_ptr<RsaKey> privateKey;
};

// One RSA key, public or private. Immutable, so one key may be used from several threads.
// Every operation uses PKCS#1 v1.5 padding; failures come back absent, never as made-up bytes.
class RsaKey {
 public:
  ~RsaKey();
  RsaKey(const RsaKey&) = delete;
  RsaKey& operator=(const RsaKey&) = delete;

  // A new pair of `bits` bits; absent for a size outside 512...16384 or when generation fails.
  static std::optional<RsaKeyPair> generatePair(int bits);
  // PKCS#1 DER: an RSAPublicKey for a public key, an RSAPrivateKey for a private one. Absent
  // unless `der` is exactly one such key in canonical form.
  static std::shared_ptr<RsaKey> fromExternalRepresentation(const Data& der, KeyClass keyClass);

  KeyClass keyClass() const;
  int sizeInBits() const;
  // The modulus length in bytes: the size of every signature and ciphertext.
  std::size_t blockSize() const;
  // The PKCS#1 DER that fromExternalRepresentation reads back.
  std::optional<Data> externalRepresentation() const;
  std::shared_ptr<RsaKey> publicKey() const;

  // Either class of key encrypts and verifies with its public half.
  std::optional<Data> encrypt(const Data& plaintext) const;
  std::optional<Data> decrypt(const Data& ciphertext) const;
  // Signs `dataToSign` as given: the caller passes the digest, no DigestInfo is added.
  std::optional<Data> rawSign(const Data& dataToSign) const;
  bool rawVerify(const Data& signedData, const Data& signature) const;

 private:
  struct Impl;
  explicit RsaKey(std::unique_ptr<Impl> impl);

  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::security
