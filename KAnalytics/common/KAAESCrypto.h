#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/foundation/Data.h"

namespace kanalytics {

// The SDK's small cipher: AES-128 in ECB mode with PKCS7 padding under a fixed password, for the
// user value the analytics server and crash reports carry.
class KAAESCrypto {
 public:
  static constexpr const char* kPassword = "7305915826640193";

  enum class Operation { encrypt = 0, decrypt = 1 };

  static const KAAESCrypto& sharedManager();
  // Secure random bytes; zeros, logged, when the draw fails.
  static platform::Data randomDataOfLength(std::size_t length);
  // AES-128-ECB with PKCS7 padding; the key is the text's first 16 UTF-8 bytes, zero-padded. An IV
  // changes nothing in ECB mode.
  static std::optional<platform::Data> AES128Operation(Operation operation, const std::string& key,
                                                       const std::optional<std::string>& iv,
                                                       const platform::Data& data);
  // PBKDF2-HMAC-SHA1 of the password and salt, 10000 rounds, 32 bytes; zeros, logged, on failure.
  static platform::Data AESKeyForPassword(const std::string& password, const platform::Data& salt);
  // A random 8-byte salt and 16-byte IV for `decrypt`.
  explicit KAAESCrypto(std::string password);
  KAAESCrypto(std::string password, platform::Data salt, platform::Data iv);

  // AES128Operation encrypting under the password.
  std::optional<platform::Data> encrypt(const platform::Data& data) const;
  // AES-256-CBC under `aesKey` and the IV; it does not undo `encrypt`.
  std::optional<platform::Data> decrypt(const platform::Data& data) const;
  // AESKeyForPassword of the password and salt.
  platform::Data aesKey() const;
  // Base64 of the encryption of the text's UTF-8 bytes; empty when encryption fails.
  std::string getBase64StringFor(const std::string& text) const;

  const std::string& password() const { return password_; }
  const platform::Data& salt() const { return salt_; }
  const platform::Data& iv() const { return iv_; }

 private:
  std::string password_;
  platform::Data salt_;
  platform::Data iv_;
};

}  // namespace kanalytics
