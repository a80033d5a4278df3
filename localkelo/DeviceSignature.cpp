#include "localkelo/DeviceSignature.h"

#include <openssl/rsa.h>
#include <openssl/sha.h>

#include <array>
#include <optional>
#include <string>

#include "localkelo/OpenSsl.h"
#include "platform/foundation/Base64.h"

namespace localkelo {
namespace {

using Sha1Digest = std::array<unsigned char, SHA_DIGEST_LENGTH>;

openssl::Key parsePkcs1PublicKey(const platform::Data& der) {
  const unsigned char* cursor = der.data();
  openssl::Key key(d2i_PublicKey(EVP_PKEY_RSA, nullptr, &cursor, static_cast<long>(der.size())));
  // Bytes after the key mean it is not the DER of one key.
  if (key && cursor != der.data() + der.size()) key.reset();
  return key;
}

std::optional<Sha1Digest> sha1(const std::string& text) {
  Sha1Digest digest;
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha1(), nullptr) != 1 ||
      length != digest.size()) {
    return std::nullopt;
  }
  return digest;
}

bool verifySignature(std::string_view authorizationHeader, std::string_view pushToken, std::string_view nonce,
                     const platform::Data& publicKeyPkcs1Der) {
  if (!authorizationHeader.starts_with(DeviceSignature::kScheme)) return false;
  const auto signature =
      platform::Base64::decode(authorizationHeader.substr(DeviceSignature::kScheme.size()));
  const openssl::Key key = parsePkcs1PublicKey(publicKeyPkcs1Der);
  if (!signature || !key || signature->size() != static_cast<std::size_t>(EVP_PKEY_get_size(key.get()))) {
    return false;
  }
  const auto digest = sha1(std::string(pushToken) + ":" + std::string(nonce));
  if (!digest) return false;
  // No signature digest set: the padded block must hold exactly these 20 bytes, without DigestInfo.
  openssl::KeyContext context(EVP_PKEY_CTX_new(key.get(), nullptr));
  return context && EVP_PKEY_verify_init(context.get()) == 1 &&
         EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) == 1 &&
         EVP_PKEY_verify(context.get(), signature->data(), signature->size(), digest->data(),
                         digest->size()) == 1;
}

}  // namespace

bool DeviceSignature::verify(std::string_view authorizationHeader, std::string_view pushToken,
                             std::string_view nonce, const platform::Data& publicKeyPkcs1Der) {
  const bool verified = verifySignature(authorizationHeader, pushToken, nonce, publicKeyPkcs1Der);
  // A rejection leaves reasons on this thread's OpenSSL error queue, where they would confuse the
  // TLS calls that run next on the same server thread.
  ERR_clear_error();
  return verified;
}

}  // namespace localkelo
