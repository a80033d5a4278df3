#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Data.h"

namespace kanalytics {

// The SDK's small cipher: AES-128 in ECB mode with PKCS7 padding under a fixed password, for the
// user value the analytics server and crash reports carry.
class KAAESCrypto {
 public:
  static constexpr const char* kPassword = "7305915826640193";

  static const KAAESCrypto& sharedManager();
  // A random 8-byte salt and 16-byte IV for `decrypt`.
  explicit KAAESCrypto(std::string password);
  KAAESCrypto(std::string password, platform::Data salt, platform::Data iv);

  // AES-128-ECB; the key is the password's first 16 UTF-8 bytes, zero-padded.
  std::optional<platform::Data> encrypt(const platform::Data& data) const;
  // AES-256-CBC under `aesKey` and the IV; it does not undo `encrypt`.
  std::optional<platform::Data> decrypt(const platform::Data& data) const;
  // PBKDF2-HMAC-SHA1 of the password and salt, 10000 rounds, 32 bytes.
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
