#pragma once

#include <cstddef>
#include <optional>

#include "platform/foundation/Data.h"

namespace platform::crypto {

// AES with a 128-bit key (or a 256-bit one, kKey256Size bytes), in CBC or ECB mode, with or without PKCS#7 padding. Every failure
// (wrong key or IV size, a length that is not whole blocks where padding cannot fix it, bad
// padding on decryption) answers absent, never partial output.
class Aes128 {
 public:
  enum class Mode { CBC, ECB };
  enum class Padding { PKCS7, None };

  static constexpr std::size_t kKeySize = 16;
  static constexpr std::size_t kKey256Size = 32;
  static constexpr std::size_t kBlockSize = 16;

  Aes128(Mode mode, Padding padding);

  // CBC needs a 16-byte IV. ECB takes none: an IV there fails rather than being silently ignored,
  // since the caller evidently expected chaining it would not get.
  std::optional<Data> encrypt(const Data& plaintext, const Data& key, const Data& iv = {}) const;
  std::optional<Data> decrypt(const Data& ciphertext, const Data& key, const Data& iv = {}) const;

 private:
  enum class Direction { Encrypt, Decrypt };

  bool acceptsInput(Direction direction, const Data& input, const Data& key, const Data& iv) const;
  std::optional<Data> transform(Direction direction, const Data& input, const Data& key,
                                const Data& iv) const;

  Mode mode_;
  Padding padding_;
};

}  // namespace platform::crypto
