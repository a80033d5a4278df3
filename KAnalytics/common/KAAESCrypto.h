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
  explicit KAAESCrypto(std::string password) : password_(std::move(password)) {}

  // The password's UTF-8 bytes, zero-padded to the 16-byte key.
  std::optional<platform::Data> encrypt(const platform::Data& data) const;
  // Base64 of the encryption of the text's UTF-8 bytes; empty when encryption fails.
  std::string getBase64StringFor(const std::string& text) const;

  const std::string& password() const { return password_; }

 private:
  std::string password_;
};

}  // namespace kanalytics
