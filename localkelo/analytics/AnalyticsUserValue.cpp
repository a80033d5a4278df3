/*
 * Turns a Base64 header value back into the user's text through OpenSSL's EVP interface; a failure
 * at any step, from decoding to the padding check, gives the same absent result.
 */
#include "localkelo/analytics/AnalyticsUserValue.h"

#include <openssl/evp.h>

#include <memory>
#include <vector>

#include "platform/foundation/Base64.h"

namespace localkelo {
namespace {

constexpr unsigned char kAnalyticsUserKey[] = "7305915826640193";

}  // namespace

std::optional<std::string> AnalyticsUserValue::decrypt(std::string_view base64) {
  const auto ciphertext = platform::Base64::decode(base64);
  // PKCS7 adds 1 to 16 bytes, so a ciphertext is one or more whole blocks: 5 bytes of text make
  // 16, and 16 make 32.
  if (!ciphertext || ciphertext->empty() || ciphertext->size() % 16 != 0) return std::nullopt;
  const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                &EVP_CIPHER_CTX_free);
  if (!context ||
      EVP_DecryptInit_ex(context.get(), EVP_aes_128_ecb(), nullptr, kAnalyticsUserKey, nullptr) != 1) {
    return std::nullopt;
  }
  // Leaves one block more than the input, the room OpenSSL asks for in a decrypting update.
  std::vector<unsigned char> plaintext(ciphertext->size() + 16);
  int written = 0;
  int finished = 0;
  if (EVP_DecryptUpdate(context.get(), plaintext.data(), &written, ciphertext->data(),
                        static_cast<int>(ciphertext->size())) != 1 ||
      EVP_DecryptFinal_ex(context.get(), plaintext.data() + written, &finished) != 1) {
    return std::nullopt;
  }
  // The padding is stripped by the final call, so only the two counts together give the text's
  // length.
  std::string text(plaintext.begin(), plaintext.begin() + written + finished);
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace localkelo
