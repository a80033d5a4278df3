/*
 * Encrypts and decrypts whole messages with AES through OpenSSL's EVP interface. Both directions
 * share one path: the sizes are checked, the cipher is chosen by mode and key length, and the
 * output is gathered from an update and a final step. An object holds only its mode and padding,
 * so key and IV come with each call.
 */
#include "platform/crypto/Aes128.h"

#include <openssl/evp.h>

#include <memory>

#include "platform/crypto/OpenSslLength.h"

namespace platform::crypto {

Aes128::Aes128(Mode mode, Padding padding) : mode_(mode), padding_(padding) {}

std::optional<Data> Aes128::encrypt(const Data& plaintext, const Data& key, const Data& iv) const {
  return transform(Direction::Encrypt, plaintext, key, iv);
}

std::optional<Data> Aes128::decrypt(const Data& ciphertext, const Data& key, const Data& iv) const {
  return transform(Direction::Decrypt, ciphertext, key, iv);
}

bool Aes128::acceptsInput(Direction direction, const Data& input, const Data& key, const Data& iv) const {
  if (key.size() != kKeySize && key.size() != kKey256Size) return false;
  if (mode_ == Mode::CBC ? iv.size() != kBlockSize : !iv.empty()) return false;
  // transform narrows the length to int with no check of its own, so an oversized input has to be
  // refused here.
  if (!fitsOpenSslLength(input.size(), kBlockSize)) return false;
  const bool padded = padding_ == Padding::PKCS7;
  // Only padded encryption completes a partial block; padded ciphertext holds at least the pad block.
  if (direction == Direction::Encrypt && padded) return true;
  // Without padding, 20 bytes are refused here; padded encryption has already accepted them above.
  if (input.size() % kBlockSize != 0) return false;
  return !(direction == Direction::Decrypt && padded && input.empty());
}

std::optional<Data> Aes128::transform(Direction direction, const Data& input, const Data& key,
                                      const Data& iv) const {
  if (!acceptsInput(direction, input, key, iv)) return std::nullopt;

  const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                &EVP_CIPHER_CTX_free);
  if (!context) return std::nullopt;
  const bool wide = key.size() == kKey256Size;
  const EVP_CIPHER* cipher = mode_ == Mode::CBC ? (wide ? EVP_aes_256_cbc() : EVP_aes_128_cbc())
                                                : (wide ? EVP_aes_256_ecb() : EVP_aes_128_ecb());
  // OpenSSL gets bare pointers and reads as many key and IV bytes as the cipher needs, so
  // acceptsInput must have matched the sizes first.
  if (EVP_CipherInit_ex(context.get(), cipher, nullptr, key.data(), iv.empty() ? nullptr : iv.data(),
                        direction == Direction::Encrypt ? 1 : 0) != 1 ||
      EVP_CIPHER_CTX_set_padding(context.get(), padding_ == Padding::PKCS7 ? 1 : 0) != 1) {
    return std::nullopt;
  }

  // Update may write up to one block more than it reads; Final writes at most one block.
  Data output(input.size() + kBlockSize);
  int updatedLength = 0;
  int finalLength = 0;
  if (EVP_CipherUpdate(context.get(), output.data(), &updatedLength, input.data(),
                       static_cast<int>(input.size())) != 1 ||
      EVP_CipherFinal_ex(context.get(), output.data() + updatedLength, &finalLength) != 1) {
    // Bad padding shows up only in the final step, when earlier blocks are already decrypted;
    // returning here drops them.
    return std::nullopt;
  }
  // Encrypting 20 bytes with padding uses a 36-byte buffer: 16 bytes come from the update and 16
  // from the final step, leaving 32.
  output.resize(static_cast<std::size_t>(updatedLength) + static_cast<std::size_t>(finalLength));
  return output;
}

}  // namespace platform::crypto
