#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace keyvant {

// AES-128 in CBC mode over text, the ciphertext travelling as padded upper-case Base32. The key is
// the first 16 UTF-8 bytes of the key text and the IV the IV text's bytes and a zero byte, each
// zero-filled to 16 bytes. Every list other devices stored on the server was made this way: it
// must never change. Every failure gives no result.
class SecretCipher {
 public:
  // Option bit 1: PKCS#7 padding.
  static constexpr std::uint32_t kPKCS7Padding = 1;

  static std::optional<std::string> aesEncrypt(const std::string& plaintext, const std::string& key,
                                               const std::string& iv, std::uint32_t options);
  static std::optional<std::string> aesDecrypt(const std::string& base32Ciphertext, const std::string& key,
                                               const std::string& iv, std::uint32_t options);
};

}  // namespace keyvant
