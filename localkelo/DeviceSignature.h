#pragma once

#include <string_view>

#include "platform/foundation/Data.h"

namespace localkelo {

// The header a registered device signs its requests with: "Kelo-device <Base64>", the Base64 of a
// raw RSA PKCS#1 v1.5 signature (no DigestInfo) over the SHA-1 digest of "<push token>:<nonce>".
class DeviceSignature {
 public:
  static constexpr std::string_view kScheme = "Kelo-device ";

  // True only for a well-formed header whose signature the device's key (PKCS#1 RSAPublicKey DER)
  // verifies; any malformed part is a rejection.
  static bool verify(std::string_view authorizationHeader, std::string_view pushToken, std::string_view nonce,
                     const platform::Data& publicKeyPkcs1Der);
};

}  // namespace localkelo
