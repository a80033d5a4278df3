/*
 * Hashes text with MD5 and spells the digest in hexadecimal; a digest that cannot be made gives an
 * empty string.
 */
#include "search_ui/Utils/HashGenerator.h"

#include "platform/crypto/Digest.h"
#include "platform/crypto/Hex.h"

namespace searchkit {

std::string HashGenerator::md5(const std::string& text) {
  const auto digest = platform::crypto::Digest::md5(platform::Data(text.begin(), text.end()));
  return digest ? platform::crypto::Hex::encode(*digest) : std::string();
}

}  // namespace searchkit
