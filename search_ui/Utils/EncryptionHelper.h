#pragma once

#include <string>

namespace searchkit {

// Enciphers the stored service choices so they cannot be read at a glance: AES-128-CBC with a
// fixed key and IV, as Base64. Every failure answers the input unchanged.
class EncryptionHelper {
 public:
  static std::string encrypt(const std::string& text);
  // A text that is not Base64 (a value stored in plain) comes back as it is, silently.
  static std::string decrypt(const std::string& text);
};

}  // namespace searchkit
