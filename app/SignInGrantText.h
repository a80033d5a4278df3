#pragma once

#include <cstdint>
#include <string>

#include "app/PVConfiguration.h"
#include "platform/foundation/Data.h"

namespace keyvant {

// The path and query of the grant request, which proves this device to the account's accounts
// server: the client, the push token, the device's public key, the time, the system and the
// device, and the sign-in page's token.
class SignInGrantText {
 public:
  struct Device {
    std::string pushToken;
    // Base64 SubjectPublicKeyInfo.
    std::string publicKey;
    std::int64_t timestampMilliseconds = 0;
    std::string systemVersion;
    std::string name;
    std::string modelName;
  };

  // Without the attestation piece.
  static std::string build(PVConfiguration configuration, const Device& device,
                           const std::string& accessToken);
  // The text with the device's attestation token appended.
  static std::string withDeviceVerifyToken(const std::string& text, const platform::Data& token);
};

}  // namespace keyvant
