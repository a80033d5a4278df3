/*
 * Decodes Base32 text by shifting each character's five bits into a buffer and taking a byte out
 * once eight are there.
 */
#include "app/otp/OTPSecretKey.h"

#include <cstdint>

namespace keyvant {
namespace {

// The 5-bit value of a Base32 letter or digit in either case; -1 for anything else.
int quintetOf(char character) {
  if (character >= 'A' && character <= 'Z') return character - 'A';
  if (character >= 'a' && character <= 'z') return character - 'a';
  if (character >= '2' && character <= '7') return character - '2' + 26;
  return -1;
}

bool isSkipped(char character) { return character == ' ' || character == '-'; }

}  // namespace

std::optional<platform::Data> OTPSecretKey::decode(std::string_view secret) {
  platform::Data key;
  key.reserve(secret.size() * 5 / 8);
  std::uint32_t buffer = 0;
  int bufferedBits = 0;
  bool inPadding = false;
  for (const char character : secret) {
    if (isSkipped(character)) continue;
    if (character == '=') {
      inPadding = true;
      continue;
    }
    const int quintet = quintetOf(character);
    // After the first "=" only more padding, blanks and hyphens may follow, so "ME=A" gives no
    // key.
    if (quintet < 0 || inPadding) return std::nullopt;
    buffer = (buffer << 5) | static_cast<std::uint32_t>(quintet);
    bufferedBits += 5;
    // For "ME", 12 and 4 make the ten bits 388; 388 >> 2 is the byte 97, and two bits stay.
    if (bufferedBits >= 8) {
      bufferedBits -= 8;
      key.push_back(static_cast<std::uint8_t>(buffer >> bufferedBits));
      // Drops the bits already written, so the buffer cannot overflow on a long secret.
      buffer &= (1U << bufferedBits) - 1;
    }
  }
  if (key.empty()) return std::nullopt;
  return key;
}

}  // namespace keyvant
