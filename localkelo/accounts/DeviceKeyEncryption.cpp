/*
 * Encrypts a short text with a device's RSA public key through OpenSSL's EVP interface, taking the
 * key and returning the ciphertext as Base64. A failure at any step gives an absent result.
 */
#include "localkelo/accounts/DeviceKeyEncryption.h"

#include <openssl/rsa.h>

#include "localkelo/OpenSsl.h"
#include "platform/foundation/Base64.h"

namespace localkelo {

std::optional<std::string> DeviceKeyEncryption::encrypt(std::string_view subjectPublicKeyInfoBase64,
                                                        std::string_view text) {
  const auto spki = platform::Base64::decode(subjectPublicKeyInfoBase64);
  const auto key = spki ? openssl::rsaSubjectPublicKeyInfo(spki->data(), spki->size()) : nullptr;
  if (!key) return std::nullopt;
  openssl::KeyContext context(EVP_PKEY_CTX_new(key.get(), nullptr));
  std::size_t length = 0;
  const auto* plain = reinterpret_cast<const unsigned char*>(text.data());
  // Without an output buffer, the last call only reports the size to allocate.
  if (!context || EVP_PKEY_encrypt_init(context.get()) != 1 ||
      EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) != 1 ||
      EVP_PKEY_encrypt(context.get(), nullptr, &length, plain, text.size()) != 1) {
    // OpenSSL's error queue belongs to the thread, so entries left here could be mistaken for a
    // later call's failure.
    ERR_clear_error();
    return std::nullopt;
  }
  platform::Data sealed(length);
  // Padding takes at least 11 bytes of the block: a 2048-bit key gives 256 bytes of output and
  // takes at most 245 bytes of text, so 246 fails here.
  if (EVP_PKEY_encrypt(context.get(), sealed.data(), &length, plain, text.size()) != 1) {
    ERR_clear_error();
    return std::nullopt;
  }
  sealed.resize(length);
  return platform::Base64::encode(sealed);
}

}  // namespace localkelo
