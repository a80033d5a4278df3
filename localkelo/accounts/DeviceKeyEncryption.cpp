#include "localkelo/accounts/DeviceKeyEncryption.h"

#include <openssl/rsa.h>

#include "localkelo/OpenSsl.h"
#include "platform/foundation/Base64.h"

namespace localkelo {

std::optional<std::string> DeviceKeyEncryption::encrypt(std::string_view subjectPublicKeyInfoBase64,
                                                        std::string_view text) {
  const auto spki = platform::Base64::decode(subjectPublicKeyInfoBase64);
  if (!spki || spki->empty()) return std::nullopt;
  const unsigned char* cursor = spki->data();
  openssl::Key key(d2i_PUBKEY(nullptr, &cursor, static_cast<long>(spki->size())));
  if (!key || cursor != spki->data() + spki->size() || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA) {
    ERR_clear_error();
    return std::nullopt;
  }
  openssl::KeyContext context(EVP_PKEY_CTX_new(key.get(), nullptr));
  std::size_t length = 0;
  const auto* plain = reinterpret_cast<const unsigned char*>(text.data());
  if (!context || EVP_PKEY_encrypt_init(context.get()) != 1 ||
      EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) != 1 ||
      EVP_PKEY_encrypt(context.get(), nullptr, &length, plain, text.size()) != 1) {
    ERR_clear_error();
    return std::nullopt;
  }
  platform::Data sealed(length);
  if (EVP_PKEY_encrypt(context.get(), sealed.data(), &length, plain, text.size()) != 1) {
    ERR_clear_error();
    return std::nullopt;
  }
  sealed.resize(length);
  return platform::Base64::encode(sealed);
}

}  // namespace localkelo
