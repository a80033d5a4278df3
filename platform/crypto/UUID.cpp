/*
 * Builds UUID text from 16 bytes by setting the version and variant bits, then cutting the hex
 * into groups.
 */
#include "platform/crypto/UUID.h"

#include <cctype>

#include "platform/crypto/Hex.h"
#include "platform/crypto/SecureRandom.h"

namespace platform::crypto {

std::string newUUIDString() {
  auto bytes = secureRandomBytes(16).value_or(Data(16));
  // The high digit becomes the version, 4: 0xAB turns into 0x4B.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
  // The top two bits become 10, the variant: 0xFF turns into 0xBF.
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
  const auto hex = Hex::encode(bytes);
  std::string uuid = hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) +
                     "-" + hex.substr(20, 12);
  for (auto& character : uuid) character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
  return uuid;
}

}  // namespace platform::crypto
