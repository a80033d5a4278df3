#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace localkelo {

// Seals a secret for a device: RSA PKCS#1 v1.5 encryption with the public key the device sent,
// which only its private key opens.
class DeviceKeyEncryption {
 public:
  // The Base64 ciphertext; absent when the key is not a Base64 RSA SubjectPublicKeyInfo or the
  // text does not fit one block.
  static std::optional<std::string> encrypt(std::string_view subjectPublicKeyInfoBase64,
                                            std::string_view text);
};

}  // namespace localkelo
