/*
 * Encrypts and decrypts text with the two directions as mirror images: key and IV texts become
 * 16-byte blocks, the cipher is built from the options, and Base32 is the outer layer. A text
 * decrypts only with the key, IV and options it was encrypted with.
 */
#include "app/Authenticator/SecretCipher.h"

#include <algorithm>

#include "app/Utils/UTF8Text.h"
#include "platform/crypto/Aes128.h"
#include "platform/foundation/Base32.h"

namespace keyvant {
namespace {

using platform::crypto::Aes128;

// The text's bytes cut or zero-filled to one AES block (for an IV text, the zero byte after it
// comes with the fill); absent when the text is not UTF-8.
std::optional<platform::Data> blockOf(const std::string& text) {
  // The whole text is checked, even the part the cut drops. The cut itself counts bytes and may
  // split a character.
  if (!UTF8Text::fromData(platform::dataFromString(text))) return std::nullopt;
  platform::Data block(Aes128::kKeySize, 0);
  // A 3-byte text leaves 13 zero bytes, and a 20-byte one loses its last 4.
  std::copy_n(text.begin(), std::min(text.size(), block.size()), block.begin());
  return block;
}

// Other option bits are ignored. Without padding CBC works on whole 16-byte blocks only; with
// PKCS#7 a 20-byte text grows to 32 bytes, and so does a 16-byte one.
Aes128 cipherFor(std::uint32_t options) {
  return Aes128(Aes128::Mode::CBC, (options & SecretCipher::kPKCS7Padding) != 0 ? Aes128::Padding::PKCS7
                                                                                : Aes128::Padding::None);
}

}  // namespace

std::optional<std::string> SecretCipher::aesEncrypt(const std::string& plaintext, const std::string& key,
                                                    const std::string& iv, std::uint32_t options) {
  const auto keyBlock = blockOf(key);
  const auto ivBlock = blockOf(iv);
  const auto bytes = UTF8Text::fromData(platform::dataFromString(plaintext));
  if (!keyBlock || !ivBlock || !bytes) return std::nullopt;
  const auto ciphertext = cipherFor(options).encrypt(platform::dataFromString(*bytes), *keyBlock, *ivBlock);
  if (!ciphertext) return std::nullopt;
  return platform::Base32::encode(*ciphertext);
}

std::optional<std::string> SecretCipher::aesDecrypt(const std::string& base32Ciphertext,
                                                    const std::string& key, const std::string& iv,
                                                    std::uint32_t options) {
  const auto keyBlock = blockOf(key);
  const auto ivBlock = blockOf(iv);
  const auto ciphertext = platform::Base32::decode(base32Ciphertext);
  if (!keyBlock || !ivBlock || !ciphertext) return std::nullopt;
  const auto plaintext = cipherFor(options).decrypt(*ciphertext, *keyBlock, *ivBlock);
  if (!plaintext) return std::nullopt;
  // A wrong key can pass the padding check by chance, so the bytes must also be UTF-8 to count as
  // a result.
  return UTF8Text::fromData(*plaintext);
}

}  // namespace keyvant
