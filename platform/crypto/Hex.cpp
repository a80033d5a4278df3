/*
 * Converts bytes to hexadecimal text and back, high nibble first in both directions, so decoding
 * what was encoded gives the same bytes.
 */
#include "platform/crypto/Hex.h"

namespace platform::crypto {

namespace {

constexpr char kDigits[] = "0123456789abcdef";

std::optional<std::uint8_t> nibble(char digit) {
  if (digit >= '0' && digit <= '9') return static_cast<std::uint8_t>(digit - '0');
  if (digit >= 'a' && digit <= 'f') return static_cast<std::uint8_t>(digit - 'a' + 10);
  if (digit >= 'A' && digit <= 'F') return static_cast<std::uint8_t>(digit - 'A' + 10);
  return std::nullopt;
}

}  // namespace

std::string Hex::encode(const Data& data) {
  std::string text;
  text.reserve(data.size() * 2);
  for (const std::uint8_t byte : data) {
    text.push_back(kDigits[byte >> 4]);
    text.push_back(kDigits[byte & 0x0f]);
  }
  return text;
}

// Empty text is valid and gives empty data, not an absent result.
std::optional<Data> Hex::decode(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  Data data;
  data.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const auto high = nibble(text[i]);
    const auto low = nibble(text[i + 1]);
    if (!high || !low) return std::nullopt;
    // For "a7" the nibbles are 10 and 7, and 10 << 4 | 7 gives 167, which is 0xA7.
    data.push_back(static_cast<std::uint8_t>(*high << 4 | *low));
  }
  return data;
}

}  // namespace platform::crypto
